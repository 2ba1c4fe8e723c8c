# pdcmp.py BIN LOGBOOK DIVE PREFIX : profiledecode rows against diveviewdump --cursor at chosen samples
import os,subprocess,sys,json
B,L,N,P=sys.argv[1:5]
t=subprocess.run(['bash',os.path.join(os.path.dirname(os.path.abspath(__file__)),'extract.sh'),L,N,P],capture_output=True,text=True).stdout.strip()
out=subprocess.run([B+'/profiledecode','--type',format(int(t),'x'),P+'.log',P+'.prof'],capture_output=True,text=True).stdout.splitlines()
hdr=out[1].split('\t'); rows=[dict(zip(hdr,l.split('\t'))) for l in out[2:]]
n=len(rows); print('dive',N,'type',t,out[0][:90])
picks=sorted(set([0,1,2,n//4,n//2,3*n//4,n-2,n-1]+[i for i in range(n) if rows[i]['alarms']!='0'][:3]))
mx=0; mxs=[]
for r in rows: mx=max(mx,float(r['depth'])); mxs.append(mx)
for i in picks:
    if i<0 or i>=n: continue
    d=json.loads(subprocess.run([B+'/diveviewdump',L,N,'--cursor',str(i)],capture_output=True,text=True).stdout)
    disp=d['readout']['display']; lt=disp['lcd_type']
    r=rows[i]
    # pick the model the window shows
    print(' s%d lcd%d dec: t=%s d=%s T=%s p=%s rbt=%s st=%s/%s asc=%s cns=%s ppO2=%s max=%.1f | cur=%s'%(i,lt,r['time_s'],r['depth'],r['temp'],r['tank_p'],r['rbt'],r['stop_state'],r['stop_min'],r['ascent_min'],r['cns'],r['ppO2'],mxs[i],d['cursor']))
    for m in ('Orvisto','Zenthra','KestoRul','HockeyPuck'):
        v=disp.get(m)
        if v: print('   %-10s Depth=%s T=%s DT=%s Max=%s TP=%s Rbt=%s Stop=%s/%s/%s Asc=%s Cns=%s/%s'%(m,v.get('Depth'),v.get('Temperature'),v.get('DiveTime'),v.get('MaxDepth'),v.get('TankPressure'),v.get('Rbt'),v.get('StopState'),v.get('StopTime'),v.get('StopDepth'),v.get('AscentTime'),v.get('AscentCns'),v.get('CnsPercent')))
