#!/usr/bin/env bash
# monitor.sh BIN [RUNS]: restart Fathomlog, open settings (model 17), report whether the link monitor lies over the settings window
BIN=${1:?bin}; R=${2:-5}
. /work/outside/p9-settings/lib.sh; cd $W
[ -n "$(SW)" ] && { closew; ans alt+n >/dev/null; }
unsim 2>/dev/null; sleep 1; sim 17
for r in $(seq $R); do
  [ -f logs/fl.pid ] && { p=$(cat logs/fl.pid); kill $p 2>/dev/null; while kill -0 $p 2>/dev/null; do sleep 0.2; done; }
  startfl; sleep 4.5; opens; sleep 1.5
  m=$(wins | sort -u | grep '284x' | grep -o '+[0-9]*+[0-9]*$'); s=$(wins | sort -u | grep 'Dive Computer Settings' | grep -o '+[0-9]*+[0-9]*$')
  mx=$(echo $m | cut -d+ -f2); my=$(echo $m | cut -d+ -f3); sx=$(echo $s | cut -d+ -f2); sy=$(echo $s | cut -d+ -f3)
  over=no; [ -n "$sx" ] && [ "$mx" -ge "$sx" ] && [ "$mx" -lt $((sx+1000)) ] && [ "$my" -ge $((sy-20)) ] && [ "$my" -lt $((sy+700)) ] && over=YES
  echo "run $r: monitor $m settings $s over=$over"
  [ $over = YES ] && { sshot mon-over-$r; L=$(nlog); c 87 21; sleep 2; echo "  Write click sent $(./writes.py logs/s.log $L | tail -1)"; }
  closew; ans alt+n >/dev/null
done
