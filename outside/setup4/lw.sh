#!/bin/bash
# lw.sh TAG FILE : import language FILE, >>, accept the disclaimer, wait for the last frame and the ready poll; compare the upload with FILE
. /work/outside/p9-setup/env.sh; cd $W; TAG=$1; F=$2
xdotool mousemove 224 59 click 1; sleep 1.5; xdotool key ctrl+a; xdotool type --delay 5 "$F"; xdotool key Return; sleep 1.5
n0=$(grep -c '^FF D2 02' logs/$TAG.log)
xdotool mousemove 473 274 click 1; xdotool search --sync --onlyvisible --name "^Import language" >/dev/null; sleep 1
xdotool key Tab; sleep 0.2; xdotool key Tab; sleep 0.2; xdotool key space; sleep 0.2; xdotool key Tab; sleep 0.2; xdotool key space; sleep 0.3; ./shot.sh disc-$TAG; xdotool key Return
for i in $(seq ${WAIT:-120}); do sleep 0.5; [ "$(grep -c '^FF D2 02' logs/$TAG.log)" -gt "$n0" ] && break; done; sleep 3
python3 /work/outside/p9-setup/uploads.py logs/$TAG.log | tail -1
python3 - logs/$TAG.log "$F" <<'PY'
import sys,glob
fs=sorted(glob.glob(sys.argv[1]+'.up*'),key=lambda f:int(f.split('.up')[-1]))
u=open(fs[-1],'rb').read(); f=bytearray(open(sys.argv[2],'rb').read()); f[5]=0xff
print('upload',len(u),'file',len(f),'equal',u==bytes(f))
PY
grep '^file 3\|^language' logs/$TAG.dump | tr '\n' ' '; echo
