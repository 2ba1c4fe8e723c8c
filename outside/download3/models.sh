#!/bin/bash
# models.sh BIN  with Fathomlog running on :32 (an open logbook), transfer from every model in turn
# (answering Yes to the changed-computer question) and list the image beside what was stored.
B=${1:-${BIN:-build/debug/bin}}; . ${OUTSIDE:-/tmp/fathomlog-outside}/download/drv.sh
for m in "16" "17 --variant 0" "17 --variant 1" "17 --variant 2" "18" "19" "20" "24" "24 --software 9" "28"; do
  tag=m$(echo $m | tr -dc 0-9); ser=99$(echo $tag|tr -dc 0-9)
  sim $tag --model $m --dives 3 --serial $ser; do_transfer $tag y; python3 $S/dcclient.py > $S/img-$tag.txt
  kill $SIMPID; wait $SIMPID 2>/dev/null; cat $S/img-$tag.txt
  $S/q.sh "$(xdotool getwindowname $MAINW | sed 's/ - Fathomlog.*//; s|^|'$S'/home/Documents/My Logbooks/|')" \
    "select DiveComputerType, DiveTimeCounter, MaxDepth, round(DiveTime*1440) from Dives where DiveComputerNumber=$ser;"
done
