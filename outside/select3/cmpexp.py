# cmpexp.py SRC DST NUMS : compare the dives NUMS (comma list of DiveNumber) of SRC with all dives of DST, by content with texts resolved
import sys, subprocess, csv, io
KEY='Kq7Rw2Nf8Lz4'
def rows(db, sql):
    inp="PRAGMA key = '%s';\nPRAGMA cipher_page_size = 4096;\n.headers on\n.mode csv\n.nullvalue <NULL>\n%s\n"%(KEY,sql)
    p=subprocess.run(['sqlcipher',db],input=inp,capture_output=True,text=True); out=p.stdout
    if p.stderr.strip(): raise RuntimeError(p.stderr)
    if out.startswith('ok'): out=out.split('\n',1)[1]
    r=list(csv.reader(io.StringIO(out))); return [dict(zip(r[0],x)) for x in r[1:]] if r else []
def load(db):
    T={t:{r['Idx']:r for r in rows(db,'SELECT * FROM %s;'%t)} for t in ['Site','Location','Water','Platform','Bottom','Weather','Surface','Underwater','Suit','Buddy','Gear','Type','Activity','Fish']}
    R={t:rows(db,'SELECT DiveIdx,Idx FROM %sRelation;'%t) for t in ['Buddy','Gear','Type','Activity','Fish']}
    out=[]
    for d in rows(db,'SELECT Idx,DiveNumber,Date,DiveTime,MaxDepth,O2Fraction,O2Fraction2,O2Fraction3,Remarks,length(Profile) AS PL,SiteIdx,WeatherIdx,SurfaceIdx,UnderwaterIdx,SuitIdx,MinWaterTemperature,Weight FROM Dives;'):
        tx=lambda t,i: T[t][i]['Text'] if i in T[t] else ('unset:'+i)
        s=T['Site'].get(d['SiteIdx'])
        o=dict(d); del o['Idx']; del o['SiteIdx']
        o['Site']=tx('Site',d['SiteIdx'])
        for a in ['Location','Water','Platform','Bottom']: o[a]=tx(a,s[a+'Idx']) if s else 'nosite'
        for a in ['Weather','Surface','Underwater','Suit']: o[a]=tx(a,d[a+'Idx']); del o[a+'Idx']
        for t in R: o['rel'+t]='|'.join(sorted(tx(t,r['Idx']) for r in R[t] if r['DiveIdx']==d['Idx']))
        out.append(o)
    return out
src, dst = sys.argv[1], sys.argv[2]; nums = set(sys.argv[3].split(','))
a=[r for r in load(src) if r['DiveNumber'] in nums]; b=load(dst)
key=lambda r:(r['Date'],r['DiveTime'],r['MaxDepth'])
a.sort(key=key); b.sort(key=key)
print('src sel', len(a), 'dst', len(b))
for x,y in zip(a,b):
    d={k:(x[k],y[k]) for k in x if k!='DiveNumber' and x[k]!=y.get(k)}
    if d: print('src', x['DiveNumber'], 'dst', y['DiveNumber'], d)
