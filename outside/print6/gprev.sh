#!/bin/bash
# gprev.sh N NAME : in the open Print dialog (display DNUM) choose report N (0..3), Preview, Save as PDF gui/NAME.pdf, OK the note, Escape the preview
. /work/outside/p9-print/env.sh
PD=$(xdotool search --onlyvisible --name '^Print$'|head -1); xdotool windowactivate --sync $PD; eval $(xdotool getwindowgeometry --shell $PD)
xdotool mousemove $((X+383)) $((Y+121)) click 1; sleep 0.5; xdotool key Home; for k in $(seq $1); do xdotool key Down; done; xdotool key Return; sleep 0.3
xdotool mousemove $((X+583)) $((Y+207)) click 1; PV=$(timeout 60 xdotool search --sync --onlyvisible --name 'Print Preview'|head -1); [ -z "$PV" ] && { echo no preview; ${XSESSION:-xsession} shot $DNUM $W/out/nopv-$2.png; exit 1; }
sleep 1.5; ${XSESSION:-xsession} shot $DNUM $W/out/pv-$2.png
$W/gsave.sh $W/gui/$2.pdf >/dev/null; xdotool key Return; sleep 0.3
PV=$(xdotool search --onlyvisible --name 'Print Preview'|head -1); xdotool windowactivate --sync $PV; xdotool key Escape; sleep 0.5
ls -la $W/gui/$2.pdf 2>&1 | cut -c20-; pdfinfo $W/gui/$2.pdf 2>/dev/null | grep -E "Pages|Page size"
