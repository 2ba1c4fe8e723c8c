#!/bin/bash
# klang.sh BIN TAG K : language write (sv_new.bin, 3000 bytes = 56 frames); the tool is killed once K frames went out;
# restarted, the write made again: the device's additional languages printed after each
BIN=${1:-/work/outside/bin}; TAG=$2; K=$3; cd /work/outside/p9-setup; . ./env.sh; BIN=${1:-$BIN}; ./stop.sh; rm -f logs/$TAG.*
./dc.sh $BIN $TAG --id 89$K >/dev/null; ./zl.sh $BIN $TAG; m=$(wc -l < logs/$TAG.log)
( WAIT=5 ./lw.sh $TAG $HOME/Documents/sv_new.bin >/dev/null 2>&1 & )
for i in $(seq 800); do [ $(tail -n +$((m+1)) logs/$TAG.log | grep -c '^FF D2') -ge $K ] && break; sleep 0.02; done
for p in $(pgrep -f '/ZenthraSetup( |$)'); do grep -qz 'HOME=/work/outside/p9-setup/home' /proc/$p/environ && kill -KILL $p; done
sleep 3; echo "after kill ($(tail -n +$((m+1)) logs/$TAG.log | grep -c '^FF D2') frames):" $(grep '^file 3\.[4-9]' logs/$TAG.dump)
./zl.sh $BIN $TAG; ./shot.sh $TAG-a 1000x620+0+0; WAIT=40 ./lw.sh $TAG $HOME/Documents/sv_new.bin >/dev/null 2>&1; sleep 3
echo "after rewrite:" $(grep '^file 3\.[4-9]' logs/$TAG.dump)
