#!/bin/bash
# run-full.sh BIN : a Zenthra holding 255 pictures (2 factory + 253 user, put there by zc.py/fill.py);
# the tool lists them all ("255 pictures"), then writes a 256th with >> : the device stores it, the tool
# lists "256 pictures"; from then on every directory read fails: start-up picture / Delete / page re-entry
# all end in "No progress in infrared transfer - communication interrupted or not ready!" (device fine).
# needs: /work/shared/tools/xsession start 66
BIN=${1:-/work/outside/bin}; cd /work/outside/p9-setup; . ./env.sh
./dc.sh $BIN full --id 7100 >/dev/null
python3 fill.py 2592 253 4 | tail -1
./zs.sh $BIN full >/dev/null; xdotool mousemove 951 188 click 1
for i in $(seq 150); do grep -q "^FF C2 FF 04 FF" logs/full.log && break; sleep 1; done; sleep 2
./shot.sh full-255 1000x620+0+0
xdotool mousemove 60 404 click --repeat 2 --delay 80 1; sleep 0.8; xdotool mousemove 60 457 click --repeat 2 --delay 80 1; sleep 0.8
xdotool mousemove 80 421 click --repeat 2 --delay 80 1; sleep 0.8; rm -f home/Pictures/cur/*; cp home/imgs/pat4.bmp home/Pictures/cur/
xdotool mousemove 217 212 click 1; sleep 0.5; xdotool key Home Return; sleep 0.7; xdotool mousemove 100 240 click 1; sleep 1.2
n0=$(grep -c '^FF D2 02' logs/full.log); xdotool mousemove 400 375 click 1
for i in $(seq 80); do sleep 0.25; [ "$(grep -c '^FF D2 02' logs/full.log)" -gt "$n0" ] && break; done; sleep 3
echo "device holds $(grep -c '^file 4' logs/full.dump) pictures"; ./shot.sh full-256 1000x620+0+0
wc -l < logs/full.log > logs/full.mark
xdotool mousemove 951 70 click 1; sleep 1; xdotool mousemove 951 188 click 1      # About, then Pictures again
xdotool search --sync --onlyvisible --name "^Zenthra setup$" >/dev/null; sleep 8; ./shot.sh full-reread 1000x620+0+0
echo "requests since:"; tail -n +$(( $(cat logs/full.mark)+1 )) logs/full.log | cut -c1-20 | sort | uniq -c
