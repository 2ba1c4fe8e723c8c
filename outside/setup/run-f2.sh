#!/bin/bash
# run-f2.sh BIN : a Zenthra that does not report ready after a store: the language write is retried
# 3 times, each retry uploads the whole language again; the device ends with 4 copies, the tool says
# "No progress ..." and its list shows none of them.
BIN=${1:-${BIN:-build/debug/bin}}; T=${OUTSIDE:-/tmp/fathomlog-outside}/setup; cd $T; . ./env.sh
$BIN/dcsim --model 17 --id 1313 --never-ready --log logs/f2.log --dump logs/f2.dump > logs/f2.out 2>&1 & DC=$!
sleep 1; ./start-zs.sh $BIN f2zs >/dev/null
xdotool mousemove 951 308 click 1; sleep 4                     # Languages page
xdotool mousemove 224 59 click 1; sleep 1.5; ./pick.sh $HOME/Documents/svenska.bin; sleep 1.5
xdotool mousemove 473 274 click 1; sleep 2                     # >> : disclaimer
xdotool mousemove 148 227 click 1; sleep 0.3; xdotool mousemove 148 478 click 1; sleep 0.3
xdotool mousemove 793 557 click 1                               # Continue
for i in $(seq 30); do sleep 5; [ "$(grep -c "^file 3" logs/f2.dump)" -ge 7 ] && break; done; sleep 15
./shot.sh f2 1000x650+0+0
grep -c 'FF D2 00' logs/f2.log; grep '^file 3\|connections' logs/f2.dump
xdotool key Return; sleep 2; ./shot.sh f2b 1000x650+0+0
xdotool mousemove 929 557 click 1; sleep 3; kill $DC
