import sys; sys.argv=[sys.argv[0]]+sys.argv[1:]
from calc import *
def p_alt(h): return 1.01325*(1-2.25577e-5*h)**5.25588
def cls(h): return 0 if h<850 else 1 if h<1650 else 2 if h<2650 else 3 if h<4000 else 4
doc={0:37.4,500:35.1,1000:32.8,1500:30.8,2000:29.1,2500:27.7,3000:26.4,3500:24.7,4000:23.2}
for n,d in ((3,18),(6,15),(4,12)):
  for h in (0,500,1000,1500,2000,2500,3000,3500,4000,4500):
    P=p_alt(h); L=(P-0.0627)*0.79297
    rc,head,rows,err=run(n,cls(h),[L]*8)
    r=firstreach(rows,d)
    print(n,d,h,cls(h),round(P*1000),r['index'],r['depth'],'ns',r['ascent_min'],r['stop_state'],'doc18' ,doc.get(h) if d==18 else '', head.split('no-stop/deco')[1], err.strip())
