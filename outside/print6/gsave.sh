#!/bin/bash
# gsave.sh PATH : from the open Print Preview, Save as PDF to PATH (types the name, Return), screenshot after
. /work/outside/p9-print/env.sh
PV=$(xdotool search --onlyvisible --name 'Print Preview'|head -1); xdotool windowactivate --sync $PV
eval $(xdotool getwindowgeometry --shell $PV); xdotool mousemove $((X+408)) $((Y-4)) click 1
SD=$(timeout 20 xdotool search --sync --onlyvisible --name 'Save as PDF'|head -1); [ -z "$SD" ] && { echo no save dialog; exit 1; }
xdotool windowactivate --sync $SD; sleep 0.3; xdotool key ctrl+a; xdotool type --delay 8 "$1"; xdotool key Return; sleep 1.5
${XSESSION:-xsession} shot $DNUM $W/out/sv-$(basename "$1").png
xdotool search --onlyvisible --name . | while read w; do echo "$w $(xdotool getwindowname $w)"; done
