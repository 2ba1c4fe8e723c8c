import sys
from rep import seg, insp, GR, PS
from calc import run
def d1240(T):
    pd=PS+1.2
    T=seg(T,PS,pd,12/18); T=seg(T,pd,pd,40-12/18); T=seg(T,pd,PS,1.2)
    return T
T=d1240([insp(PS)]*16)
for n in (4,6):
  for h in (0.5,1,2,3,4,5,6,7,8,9,10,12,18,24):
    Ti=seg(T,PS,PS,h*60); L=[max(Ti[j] for j in g) for g in GR]
    rc,head,rows,err=run(n,0,L)
    print(n,h,'h:',head.split('no-stop/deco')[1], err.strip())
