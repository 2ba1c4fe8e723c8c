#!/bin/bash
# run-samename.sh BIN : the tool lists the device's pictures; another writer (a second ZenthraSetup, here
# zc.py/names.py) stores a picture "pat4" (all dark grey); the tool then writes its own "pat4" (pattern) with >>
# and lists it at the index where the device holds the other writer's "pat4"; Delete of the tool's own
# (selected, shown) picture passes the name check and deletes the OTHER picture; no message; the tool's
# count then differs from the device's.
# needs: /work/shared/tools/xsession start 66; home/imgs/pat4.bmp
BIN=${1:-/work/outside/bin}; cd /work/outside/p9-setup; . ./env.sh
./dc.sh $BIN sn --id 7700 >/dev/null
./zs.sh $BIN sn >/dev/null; xdotool mousemove 951 188 click 1
for i in $(seq 40); do [ "$(grep -c '^FF C2' logs/sn.log)" -ge 2 ] && break; sleep 0.5; done; sleep 1.5
python3 names.py 'pat4=55' >/dev/null                       # the other writer
xdotool mousemove 80 421 click --repeat 2 --delay 80 1; sleep 0.8; rm -f home/Pictures/cur/*; cp home/imgs/pat4.bmp home/Pictures/cur/
xdotool mousemove 217 212 click 1; sleep 0.5; xdotool key Home Return; sleep 0.7; xdotool mousemove 100 240 click 1; sleep 1.2
n0=$(grep -c '^FF D2 02' logs/sn.log); xdotool mousemove 400 375 click 1
for i in $(seq 80); do sleep 0.25; [ "$(grep -c '^FF D2 02' logs/sn.log)" -gt "$n0" ] && break; done; sleep 3
echo "device before delete:"; python3 rd.py
./shot.sh sn1 1000x620+0+0                                   # tool: 3 pictures, its pat4 at the end
wc -l < logs/sn.log > logs/sn.mark
xdotool mousemove 690 300 click 1; sleep 0.6; xdotool mousemove 874 506 click 1; sleep 1; xdotool key alt+y; sleep 6
./shot.sh sn2 1000x620+0+0
echo "requests of the delete:"; tail -n +$(( $(cat logs/sn.mark)+1 )) logs/sn.log | cut -c1-20
echo "device after delete:"; python3 rd.py
