#!/bin/bash
# run-lastframe.sh BIN : a picture write whose connection the device closes at the last frame (dcsim
# --drop-connections 3 --drop-after 52: the 3rd connection is the upload, its 53rd request the FF D2 02 frame).
# The device does not store the picture; the tool makes no retry and no re-read, lists it ("3 pictures") and says nothing.
# needs: /work/shared/tools/xsession start 66; home/imgs/pat4.bmp
BIN=${1:-/work/outside/bin}; cd /work/outside/p9-setup; . ./env.sh
./dc.sh $BIN lfr --id 8400 --drop-connections 3 --drop-after 52 >/dev/null 2>&1
./zs.sh $BIN lfr >/dev/null; xdotool mousemove 951 188 click 1
for i in $(seq 40); do [ "$(grep -c '^FF C2' logs/lfr.log 2>/dev/null)" -ge 2 ] && break; sleep 0.5; done; sleep 1.5
rm -f home/Pictures/cur/*; cp home/imgs/pat4.bmp home/Pictures/cur/
xdotool mousemove 80 421 click --repeat 2 --delay 80 1; sleep 0.8
xdotool mousemove 217 212 click 1; sleep 0.5; xdotool key Home Return; sleep 0.7; xdotool mousemove 100 240 click 1; sleep 1.2
wc -l < logs/lfr.log > logs/lfr.mark; xdotool mousemove 400 375 click 1
for i in $(seq 60); do sleep 0.5; grep -q '^FF D2 02' logs/lfr.log && break; done; sleep 15
./shot.sh lfr 1000x620+0+0
echo "requests after the last frame:"; sed -n '/^FF D2 02/,$p' logs/lfr.log | tail -n +2 | cut -c1-20
grep "connections\|^file 4" logs/lfr.dump; echo "see shots/lfr.png: the tool lists pat4, 3 pictures"
