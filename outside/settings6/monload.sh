#!/usr/bin/env bash
# monload.sh BIN [RUNS] [LOADSECS]: 4 busy loops for LOADSECS (default 0 = none), then RUNS fresh starts of Fathomlog
# (model 17), settings opened once per start; monitor and settings geometry at 1 s and 6 s after the window showed;
# reports covers-buttons (Read/Write/Print), covers-titlebar, and what a click on Write then sends
BIN=${1:?bin}; R=${2:-20}; LS=${3:-0}
. /work/outside/p9-settings/lib.sh; cd $W
[ "$LS" -gt 0 ] && for i in 1 2 3 4; do (timeout $LS sh -c 'while :; do :; done' &) ; done
[ -n "$(SW)" ] && { closew; ans alt+n >/dev/null; }
[ -f logs/sim.pid ] && unsim 2>/dev/null; sleep 1; sim 17
g() { xwininfo -root -tree | grep -E "$1" | sort -u | head -1 | grep -o '[0-9]*x[0-9]*+[0-9-]*+[0-9-]* *+[0-9-]*+[0-9-]*$' | awk '{print $1" "$2}'; }
chk() { local m=$(g '"Fathomlog": \("Fathomlog" "Fathomlog"\)  284x') s=$(g '"Dive Computer Settings"')
  local mw=284 mh=$(echo $m | cut -dx -f2 | cut -d+ -f1) mx=$(echo $m | awk '{print $2}' | cut -d+ -f2) my=$(echo $m | awk '{print $2}' | cut -d+ -f3)
  local sx=$(echo $s | awk '{print $2}' | cut -d+ -f2) sy=$(echo $s | awk '{print $2}' | cut -d+ -f3) sw=$(echo $s | cut -dx -f1)
  local b=no t=no; [ -z "$sx" ] && { echo "no-settings"; return; }
  [ $((mx+mw)) -gt $sx ] && [ $mx -lt $((sx+170)) ] && [ $((my+mh)) -gt $((sy+8)) ] && [ $my -lt $((sy+34)) ] && b=BUTTONS
  [ $((mx+mw)) -gt $sx ] && [ $mx -lt $((sx+sw)) ] && [ $((my+mh)) -gt $((sy-20)) ] && [ $my -lt $sy ] && t=TITLEBAR
  echo "mon +$mx+$my (h$mh) set +$sx+$sy $b $t"; }
for r in $(seq $R); do
  [ -f logs/fl.pid ] && { p=$(cat logs/fl.pid); kill $p 2>/dev/null; while kill -0 $p 2>/dev/null; do sleep 0.2; done; }
  startfl; opens; sleep 1; a=$(chk); shot ml-$r-a; sleep 5; b=$(chk); echo "run $r: 1s: $a | 6s: $b $(uptime | sed 's/.*average: //')"
  case "$b" in *BUTTONS*) shot ml-$r-b; L=$(nlog); xdotool mousemove --window $(SW) 87 21 click 1; sleep 3; echo "   write click -> $(( $(nlog)-L )) requests";; esac
  closew; ans alt+n >/dev/null
done
