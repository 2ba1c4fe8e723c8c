#!/bin/bash
# run-f1.sh BIN : deleting the additional language that is the last of the list (active or not) empties the whole "Additional languages" list
# (display :34 with openbox must run: ${XSESSION:-/work/shared/tools/xsession} start 34)
BIN=${1:-${BIN:-build/debug/bin}}; T=${OUTSIDE:-/tmp/fathomlog-outside}/setup; cd $T; . ./env.sh
$BIN/dcsim --model 17 --id 1212 --log logs/f1.log --dump logs/f1.dump > logs/f1.out 2>&1 & DC=$!
sleep 1; ./start-zs.sh $BIN f1zs >/dev/null
xdotool mousemove 951 308 click 1; sleep 4                     # Languages page
xdotool mousemove 560 314 click 1; sleep 0.5                   # Francais (additional, the last one)
grep '^language' logs/f1.dump
xdotool mousemove 560 314 click 1; sleep 0.5                   # Francais again
xdotool mousemove 820 506 click 1; sleep 1                     # Delete
xdotool mousemove 444 298 click 1; sleep 4                     # Yes
./shot.sh f1 1000x650+0+0
grep '^file 3\|^language' logs/f1.dump
echo "see shots/f1.png: device still lists Deutsch; the window's Additional list should show it"
xdotool mousemove 929 557 click 1; sleep 3; kill $DC
