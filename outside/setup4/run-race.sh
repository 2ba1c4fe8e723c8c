#!/bin/bash
# run-race.sh BIN : another writer changes the directory between the tool's picture directory read and its file reads
# (race.py: delete picture 3 "A", store "Z"); the tool lists A with B's picture and B with Z's; Save pictures of "B" writes Z's.
BIN=${1:-/work/outside/bin}; cd /work/outside/p9-setup; . ./env.sh; BIN=${1:-$BIN}; ./stop.sh
T=race; rm -f logs/$T.* home/Pictures/*.bmp; ./dc.sh $BIN $T --id 8580 >/dev/null; python3 picfac.py A=55 B=AA
./zs.sh $BIN $T >/dev/null; python3 race.py logs/$T.log & sleep 0.3; xdotool mousemove 951 188 click 1; wait; sleep 6
./shot.sh race0 1000x620+0+0; echo "device:"; python3 rd.py
xdotool mousemove 690 400 click 1; sleep 0.6; xdotool mousemove 533 375 click 1; sleep 1; xdotool key alt+y; sleep 2
echo "saved B.bmp colours:"; identify -verbose home/Pictures/B.bmp | grep -A2 Histogram
