import sys, math
from calc import *
HT=[4,8,12.5,18.5,27,38.3,54.3,77,109,146,187,239,305,390,498,635]
GR=[[0],[1],[2,3],[4,5],[6,7],[8,9,10],[11,12,13],[14,15]]
PS=1.0; fN=0.79297  # doc uses 0.79297 for air inert
def insp(p): return (p-0.0627)*fN
def seg(T,p0,p1,mins):
    out=[]
    for i,h in enumerate(HT):
        k=math.log(2)/h; t=T[i]
        if p0==p1: t=insp(p0)+(t-insp(p0))*math.exp(-k*mins)
        else:
            R=(insp(p1)-insp(p0))/mins; P0=insp(p0)
            t=P0+R*(mins-1/k)-(P0-t-R/k)*math.exp(-k*mins)
        out.append(t)
    return out
def dive(T,depth,bt,stops=((3,3),)):
    pd=PS+depth/10
    T=seg(T,PS,pd,depth/18); T=seg(T,pd,pd,bt-depth/18)
    cur=pd
    for sd,sm in stops:
        ps=PS+sd/10; T=seg(T,cur,ps,(cur-ps)*10/10*10/10*1.0 if False else (cur-ps)*10/10); T=seg(T,ps,ps,sm); cur=ps
    T=seg(T,cur,PS,(cur-PS)*10/10)
    return T
T0=[insp(PS)]*16
T=dive(T0,18,50)
doc={1:16.8,2:19.1,3:23.1,6:29.3,12:32.5,24:34.9,48:36.7,72:37.0}
for n in ([int(a) for a in sys.argv[2:]] or (3,)) if __name__=="__main__" else ():
  rc,head,rows,err=run(n,0,[insp(PS)]*8); r=firstreach(rows,18); print('rested',r['index'],r['ascent_min'],head.split('no-stop/deco')[1])
  for h in (1,2,3,6,12,24,48,72):
    Ti=seg(T,PS,PS,h*60)
    L=[max(Ti[j] for j in g) for g in GR]
    rc,head,rows,err=run(n,0,L)
    r=firstreach(rows,18)
    print(h,'h ns@18 first reach idx',r['index'],'ns',r['ascent_min'],'+2 ->',int(r['ascent_min'])+2,'doc',doc[h],head.split('no-stop/deco')[1],err.strip())
