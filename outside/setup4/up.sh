#!/bin/bash
# up.sh TAG : click >> (picture write) and wait for the last frame and the entry; prints the last upload's entry and compares it with pat4 pattern
. /work/outside/p9-setup/env.sh; cd $W; TAG=$1
n0=$(grep -c '^FF D2 02' logs/$TAG.log)
xdotool mousemove 400 375 click 1
for i in $(seq 80); do sleep 0.25; [ "$(grep -c '^FF D2 02' logs/$TAG.log)" -gt "$n0" ] && break; done
sleep 1.5
python3 /work/outside/p9-setup/uploads.py logs/$TAG.log | tail -1
python3 - logs/$TAG.log <<'PY'
import sys,glob
fs=sorted(glob.glob(sys.argv[1]+'.up*'),key=lambda f:int(f.split('.up')[-1]))
d=open(fs[-1],'rb').read()[32:]
bad=sum(1 for y in range(80) for x in range(128) if ((d[y*32+x//4]>>(6-2*(x%4)))&3)!=((x//3)+(y//5))%4)
print('vs pat4 pattern: pixels differing',bad)
PY
grep '^file 4' logs/$TAG.dump | tr '\n' ';'; echo
