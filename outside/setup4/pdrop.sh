#!/bin/bash
# pdrop.sh BIN TAG K [PRE] : picture write of pat4.bmp whose connection dcsim closes after K answered requests
# (conn 3 = the write; with PRE another writer first stores a picture named PRE, and the write is conn 4).
# with POST another writer stores a picture named POST after the tool read its lists (before >>).
# with POSTDEL=I in the environment another writer deletes picture I after the tool read its lists.
# Prints the requests of the write and its retries, the device directory and the tool's count (shots/TAG.png).
BIN=${1:-/work/outside/bin}; TAG=$2; K=$3; PRE=$4; POST=$5; cd /work/outside/p9-setup; . ./env.sh; BIN=${1:-$BIN}
./stop.sh; rm -f logs/$TAG.*; N=3; [ -n "$PRE" ] && N=4; [ -n "$POST" ] && N=$((N+1)); [ -n "$POSTDEL" ] && N=$((N+1))
./dc.sh $BIN $TAG --id 86$K --drop-connections $N --drop-after $K >/dev/null
[ -n "$PRE" ] && python3 prepic.py $PRE 55 >/dev/null
./zs.sh $BIN $TAG >/dev/null; xdotool mousemove 951 188 click 1
for i in $(seq 40); do [ "$(grep -c '^FF C2' logs/$TAG.log 2>/dev/null)" -ge 2 ] 2>/dev/null && break; sleep 0.5; done; sleep 1.5
rm -f home/Pictures/cur/*; cp home/imgs/pat4.bmp home/Pictures/cur/
xdotool mousemove 80 421 click --repeat 2 --delay 80 1; sleep 0.8
xdotool mousemove 217 212 click 1; sleep 0.5; xdotool key Home Return; sleep 0.7; xdotool mousemove 100 240 click 1; sleep 1.2
[ -n "$POST" ] && python3 prepic.py $POST ${FILL:-55} >/dev/null
[ -n "$POSTDEL" ] && python3 del.py 4 $POSTDEL 1 >/dev/null
wc -l < logs/$TAG.log > logs/$TAG.mark; xdotool mousemove 400 375 click 1
# wait until idle: no new log line for 6 s
l=0; for i in $(seq 120); do sleep 1; n=$(wc -l < logs/$TAG.log); if [ $n = "$l" ]; then s=$((s+1)); [ $s -ge 6 ] && break; else s=0; l=$n; fi; done
./shot.sh $TAG 1000x620+0+0
tail -n +$(( $(cat logs/$TAG.mark)+1 )) logs/$TAG.log | cut -c1-14 | uniq -c | grep -v 'FF D2 01' | tr '\n' '|'; echo
grep "connections\|^file 4" logs/$TAG.dump | tr '\n' ' '; echo
