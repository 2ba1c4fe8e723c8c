#!/usr/bin/env bash
# monitor20.sh BIN [RUNS]: restart Fathomlog RUNS times under openbox, open the settings (model 17) once per start,
# screenshot, report monitor and settings window geometry and whether the monitor covers the Read/Write/Print buttons
BIN=${1:?bin}; R=${2:-20}
. /work/outside/p9-settings/lib.sh; cd $W
[ -n "$(SW)" ] && { closew; ans alt+n >/dev/null; }
[ -f logs/sim.pid ] && unsim 2>/dev/null; sleep 1; sim 17
for r in $(seq $R); do
  [ -f logs/fl.pid ] && { p=$(cat logs/fl.pid); kill $p 2>/dev/null; while kill -0 $p 2>/dev/null; do sleep 0.2; done; }
  startfl; opens; sleep 1
  m=$(wins | sort -u | grep ' 284x' | grep -o '[0-9]*x[0-9]*+[0-9]*+[0-9]* *+[0-9]*+[0-9]*$' | awk '{print $1" "$2}')
  s=$(wins | sort -u | grep 'Dive Computer Settings' | grep -o '[0-9]*x[0-9]*+[0-9]*+[0-9]* *+[0-9]*+[0-9]*$' | awk '{print $1" "$2}')
  ma=$(echo $m | awk '{print $2}'); mw=$(echo $m | cut -dx -f1); mh=$(echo $m | cut -dx -f2 | cut -d+ -f1)
  sa=$(echo $s | awk '{print $2}'); sw=$(echo $s | cut -dx -f1)
  mx=$(echo $ma | cut -d+ -f2); my=$(echo $ma | cut -d+ -f3); sx=$(echo $sa | cut -d+ -f2); sy=$(echo $sa | cut -d+ -f3)
  # buttons row: settings client y 8..34, x 0..(model 17: 170)
  over=no; [ -n "$sx" ] && [ $((mx+mw)) -gt $sx ] && [ $mx -lt $((sx+170)) ] && [ $((my+mh)) -gt $((sy+8)) ] && [ $my -lt $((sy+34)) ] && over=BUTTONS
  cover=no; [ -n "$sx" ] && [ $((mx+mw)) -gt $sx ] && [ $mx -lt $((sx+sw)) ] && [ $((my+mh)) -gt $((sy-20)) ] && [ $my -lt $((sy+854)) ] && cover=yes
  echo "run $r: monitor $m settings $s overlaps-window=$cover covers-buttons=$over"
  shot mon-$r
  closew; ans alt+n >/dev/null
done
