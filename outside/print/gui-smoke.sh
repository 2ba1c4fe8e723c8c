#!/bin/bash
# gui-smoke.sh BINDIR : start Fathomlog on display :33 (own HOME/XDG), open Logbook > Print, preview the
# chosen report, page/zoom, Save as PDF to $W/gui/smoke.pdf, leave by Escape / WM close; screenshots in $W/out.
# Coordinates assume the 1600x1000 display and the dialog positions this session left (Print at 458,302).
B=${1:-${BIN:-build/debug/bin}}; . ${OUTSIDE:-/tmp/fathomlog-outside}/print/env.sh; B=${1:-$B}
shot(){ ${XSESSION:-/work/shared/tools/xsession} shot 33 $W/out/smoke-$1.png; }
(cd $W; $B/Fathomlog -rms > $W/out/smoke.log 2>&1 & echo $! > $W/smoke.pid)
M=$(timeout --foreground 30 xdotool search --sync --name ' - Fathomlog'|head -1); sleep 2; xdotool windowactivate --sync $M
xdotool key alt+l; sleep 0.4; xdotool key p; PD=$(timeout --foreground 20 xdotool search --sync --name '^Print$'|head -1); sleep 0.5; eval $(xdotool getwindowgeometry --shell $PD); CX=$((X+382)); CY=$((Y+121)); PX=$((X+583)); PY=$((Y+207)); shot dialog
for i in 0 1 2 3; do
  xdotool windowactivate --sync $PD; xdotool mousemove $CX $CY click 1; sleep 0.4; xdotool key Home; for k in $(seq $i); do xdotool key Down; done; xdotool key Return; sleep 0.3
  xdotool mousemove $PX $PY click 1; PV=$(timeout --foreground 20 xdotool search --sync --name 'Print Preview'|head -1); [ -z "$PV" ] && { echo 'no preview'; shot nopreview; break; }; sleep 1.2
  xdotool windowactivate --sync $PV; xdotool windowmove $PV 50 10; xdotool windowsize $PV 1300 960; sleep 0.5
  xdotool mousemove 69 28 click 1; sleep 0.3; shot r$i-fit; xdotool mousemove 351 28 click 1; sleep 0.3; shot r$i-next
  xdotool mousemove 385 28 click 1; sleep 0.3; shot r$i-last
  if [ $i = 1 ]; then xdotool mousemove 457 28 click 1; SD=$(timeout --foreground 20 xdotool search --sync --name 'Save as PDF'|head -1); xdotool windowactivate --sync $SD; xdotool key ctrl+a; xdotool type "$W/gui/smoke.pdf"; xdotool key Return; sleep 1.5; shot saved; xdotool key Return; sleep 0.3; fi
  xdotool windowsize $PV 100 100; sleep 0.5; shot r$i-least
  xdotool windowactivate --sync $PV; if [ $((i%2)) = 0 ]; then xdotool key Escape; else xdotool key alt+F4; fi; sleep 0.5
done
xdotool windowactivate --sync $PD; xdotool key Escape; sleep 0.3
xdotool windowactivate --sync $M; xdotool key alt+l; sleep 0.4; xdotool key x; sleep 2
pgrep -F $W/smoke.pid >/dev/null && echo "program still running" || echo "program ended"
