#!/bin/bash
# ldrop.sh BIN TAG K [FILE] : language write of FILE (default sv_new.bin, 3000 bytes) whose connection dcsim closes after K
# answered requests (conn 2 = the write: conn 1 is the tool's language directory read). Prints the write's requests, the device's languages.
BIN=${1:-/work/outside/bin}; TAG=$2; K=$3; F=${4:-/work/outside/p9-setup/home/Documents/sv_new.bin}; cd /work/outside/p9-setup; . ./env.sh; BIN=${1:-$BIN}
./stop.sh; rm -f logs/$TAG.*
./dc.sh $BIN $TAG --id 88$K --drop-connections 2 --drop-after $K >/dev/null
./zl.sh $BIN $TAG; wc -l < logs/$TAG.log > logs/$TAG.mark
WAIT=40 ./lw.sh $TAG $F >/dev/null 2>&1
l=0; s=0; for i in $(seq 120); do sleep 1; n=$(wc -l < logs/$TAG.log); if [ $n = "$l" ]; then s=$((s+1)); [ $s -ge 6 ] && break; else s=0; l=$n; fi; done
./shot.sh $TAG 1000x620+0+0
tail -n +$(( $(cat logs/$TAG.mark)+1 )) logs/$TAG.log | cut -c1-14 | uniq -c | grep -v 'FF D2 01' | tr '\n' '|'; echo
grep "connections\|^file 3\.[4-9]" logs/$TAG.dump | tr '\n' ' '; echo
