# ndl.py "GLOB" : scanm.sh readouts; the no-stop time shown at the bottom (dive time + no-stop) against the NOAA air table at the equivalent air depth
import json,sys,glob
ROWS=[(10.0,310),(12.0,200),(15.0,100),(18.0,60),(21.0,50),(24.0,40),(27.0,30),(30.0,25),(33.0,20),(36.0,15),(39.92,10)]
def noaa(d):
    if d<9.0: return 9999
    for r,l in ROWS:
        if d<=r+1e-9: return l
    return 5
SEC={0:'Orvisto',1:'KestoRul',2:'KestoRul',3:'KestoRul',4:'KestoRul',5:'Orvisto',6:'Zenthra'}
for fn in sorted(glob.glob(sys.argv[1]),key=lambda s:int(s.split('-')[-1].split('.')[0])):
    md=0; worst=None; bottom=[]; o2=None
    for line in open(fn):
        r=json.loads(line); d=r['m']['readout']['display']; s=d['Orvisto']
        dep=s['Depth']; md=max(md,dep); t=s['DiveTime']; o2=s['O2Percent']
        if s['StopState']==2 and dep>=9 and dep>=md-0.3 and s['AscentTime']<99:
            # equivalent air depth for nitrox
            fn2=(100-o2)/100.0
            ead=(dep+10)*fn2/0.79-10
            mead=(md+10)*fn2/0.79-10
            tot=t+s['AscentTime']; lim=noaa(mead)
            bottom.append((t,dep,s['AscentTime'],tot))
            if tot>lim and (worst is None or tot-lim>worst[0]): worst=(tot-lim,t,dep,md,s['AscentTime'],lim)
    n=fn.split('-')[-1].split('.')[0]
    b=bottom[len(bottom)//2] if bottom else None
    print(n,'O2',o2,'max',md,'mid (t,dep,ndl,tot)',b,'EXCEEDS' if worst else 'ok',worst or '')
