#!/bin/bash
# run-f3.sh BIN : the listed Zenthra leaves and comes back (same id) within one presence round with
# other contents: the tool keeps its old list, and "start-up picture" on a listed picture sends an
# index the device does not hold (dcsim start-picture=3 with two pictures); the tool shows success.
BIN=${1:-${BIN:-build/debug/bin}}; T=${OUTSIDE:-/tmp/fathomlog-outside}/setup; cd $T; . ./env.sh
$BIN/dcsim --model 17 --id 1414 --log logs/f3a.log --dump logs/f3a.dump > logs/f3.out 2>&1 & DC=$!
sleep 1; ./start-zs.sh $BIN f3zs >/dev/null
xdotool mousemove 951 188 click 1; sleep 5                     # Pictures page
xdotool mousemove 183 42 click 1; sleep 1                      # Text import
xdotool mousemove 150 120 click 1; xdotool type "X"; sleep 1
xdotool mousemove 400 375 click 1; sleep 15                    # >> upload "Filename"
grep '^file 4' logs/f3a.dump
kill $DC; $BIN/dcsim --model 17 --id 1414 --log logs/f3b.log --dump logs/f3b.dump >> logs/f3.out 2>&1 & DC=$!
sleep 5
xdotool mousemove 700 300 click 1; sleep 0.5                   # the user picture "Filename"
xdotool mousemove 717 506 click 1; sleep 1                     # start-up picture
xdotool key alt+y; sleep 3                                     # Yes
./shot.sh f3 1000x650+0+0
echo "requests to the returned device:"; cat logs/f3b.log; grep '^file 4\|start-picture' logs/f3b.dump
xdotool mousemove 929 557 click 1; sleep 3; kill $DC
