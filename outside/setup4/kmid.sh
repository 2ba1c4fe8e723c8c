#!/bin/bash
# kmid.sh BIN TAG K [SIG] : picture write of pat4.bmp; the tool is killed (SIG, default KILL) once K upload frames (FF D2) went out;
# then the tool is started again, the device's directory and the tool's list are shown, and the write is made again.
BIN=${1:-/work/outside/bin}; TAG=$2; K=$3; SIG=${4:-KILL}; cd /work/outside/p9-setup; . ./env.sh; BIN=${1:-$BIN}
./stop.sh; rm -f logs/$TAG.*
./dc.sh $BIN $TAG --id 87$K >/dev/null
pick() { rm -f home/Pictures/cur/*; cp home/imgs/pat4.bmp home/Pictures/cur/
 xdotool mousemove 80 421 click --repeat 2 --delay 80 1; sleep 0.8
 xdotool mousemove 217 212 click 1; sleep 0.5; xdotool key Home Return; sleep 0.7; xdotool mousemove 100 240 click 1; sleep 1.2; }
idle() { l=0; s=0; for i in $(seq 120); do sleep 1; n=$(wc -l < logs/$TAG.log); if [ $n = "$l" ]; then s=$((s+1)); [ $s -ge ${1:-5} ] && break; else s=0; l=$n; fi; done; }
zp() { ./zs.sh $BIN $TAG >/dev/null; xdotool mousemove 951 188 click 1; idle 4; }
zp; pick; m=$(wc -l < logs/$TAG.log); xdotool mousemove 400 375 click 1
for i in $(seq 400); do [ $(tail -n +$((m+1)) logs/$TAG.log | grep -c '^FF D2') -ge $K ] && break; sleep 0.02; done
for p in $(pgrep -f '/ZenthraSetup( |$)'); do grep -qz 'HOME=/work/outside/p9-setup/home' /proc/$p/environ && kill -$SIG $p; done
sleep 2; echo "after kill: $(tail -n +$((m+1)) logs/$TAG.log | grep -c '^FF D2') frames sent;" $(grep '^file 4' logs/$TAG.dump | cut -d= -f2 | cut -d' ' -f1)
zp; ./shot.sh $TAG-a 1000x620+0+0; pick; xdotool mousemove 400 375 click 1; idle 6; ./shot.sh $TAG-b 1000x620+0+0
echo "after rewrite:" $(grep '^file 4' logs/$TAG.dump | cut -d= -f2 | cut -d' ' -f1); python3 rd.py | tail -n +3
