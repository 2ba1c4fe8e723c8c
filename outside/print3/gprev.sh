#!/bin/bash
# gprev.sh N NAME : in the open Print dialog choose report N (0..3), Preview, Save as PDF to gui/NAME.pdf, close preview by Escape
. ${OUTSIDE:-/tmp/fathomlog-outside}/print3/env.sh
PD=$(xdotool search --name '^Print$'|head -1); xdotool windowactivate --sync $PD
xdotool mousemove 840 403 click 1; sleep 0.5; xdotool key Home; for k in $(seq $1); do xdotool key Down; done; xdotool key Return; sleep 0.3
xdotool mousemove 1040 490 click 1; PV=$(timeout 60 xdotool search --sync --name 'Print Preview'|head -1); [ -z "$PV" ] && { echo no preview; ${XSESSION:-xsession} shot 42 $W/out/nopv-$2.png; exit 1; }
sleep 1.5; xdotool windowactivate --sync $PV; xdotool windowsize $PV 1000 700; sleep 0.5; ${XSESSION:-xsession} shot 42 $W/out/pv-$2.png
eval $(xdotool getwindowgeometry --shell $PV); xdotool mousemove $((X+408)) $((Y-4)) click 1; SD=$(timeout 20 xdotool search --sync --name 'Save as PDF'|head -1); xdotool windowactivate --sync $SD; sleep 0.3
xdotool key ctrl+a; xdotool type --delay 8 "$W/gui/$2.pdf"; xdotool key Return; sleep 1.5; ${XSESSION:-xsession} shot 42 $W/out/sv-$2.png; xdotool key Return; sleep 0.3
xdotool windowactivate --sync $PV; xdotool key Escape; sleep 0.5
ls -la $W/gui/$2.pdf 2>&1 | cut -c20-; pdfinfo $W/gui/$2.pdf 2>/dev/null | grep -E "Pages|Page size"
