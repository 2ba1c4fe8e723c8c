import os,subprocess,sys,json
B,L=sys.argv[1:3]; feet='--feet' in sys.argv
nums=[l for l in subprocess.run(['sqlcipher',L,"PRAGMA key='Kq7Rw2Nf8Lz4'; PRAGMA cipher_page_size=4096; select DiveNumber from Dives where Profile is not null;"],capture_output=True,text=True).stdout.split() if l!='ok']
for N in nums:
    P='/tmp/p7pd'+N
    t=subprocess.run(['bash',os.path.join(os.path.dirname(os.path.abspath(__file__)),'extract.sh'),L,N,P],capture_output=True,text=True).stdout.strip()
    out=subprocess.run([B+'/profiledecode','--type',format(int(t),'x'),P+'.log',P+'.prof'],capture_output=True,text=True).stdout.splitlines()
    hdr=out[1].split('\t'); rows=[dict(zip(hdr,l.split('\t'))) for l in out[2:]]
    n=len(rows); bad=[]
    picks=sorted(set([0,1,n//7,n//3,n//2,2*n//3,n-2,n-1]+[i for i in range(n) if rows[i]['alarms']!='0'][:2]+[i for i in range(1,n) if rows[i]['tank']!=rows[i-1]['tank']][:2]))
    for i in picks:
        d=json.loads(subprocess.run([B+'/diveviewdump',L,N,'--cursor',str(i)],capture_output=True,text=True).stdout)
        disp=d['readout']['display']; r=rows[i]
        for m,v in disp.items():
            if not isinstance(v,dict) or 'Depth' not in v: continue
            if abs(float(v['Depth'])-float(r['depth']))>0.051: bad.append((i,m,'Depth',v['Depth'],r['depth']))
            if v.get('Temperature') is not None and abs(float(v['Temperature'])-float(r['temp']))>0.51: bad.append((i,m,'T',v['Temperature'],r['temp']))
            if 'DiveTime' in v and v['DiveTime']!=int(r['time_s'])//60: bad.append((i,m,'DT',v['DiveTime'],r['time_s']))
            if 'TankPressure' in v and v['TankPressure']!=int(float(r['tank_p'])) : bad.append((i,m,'TP',v['TankPressure'],r['tank_p']))
    print('dive',N,'type',t,'samples',n,'picks',len(picks),'mismatches',len(bad), bad[:8])
