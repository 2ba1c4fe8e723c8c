#!/bin/bash
# gfont.sh N TEXT NAME : in the open Print dialog choose report N, type TEXT in the font size field, Preview; save the PDF (gui/NAME.pdf) or report the box
. ${OUTSIDE:-/tmp/fathomlog-outside}/print5/env.sh; XS=/work/shared/tools/xsession
PD=$(xdotool search --onlyvisible --name '^Print$'|head -1); xdotool windowactivate --sync $PD; eval $(xdotool getwindowgeometry --shell $PD)
xdotool mousemove $((X+383)) $((Y+121)) click 1; sleep 0.5; xdotool key Home; for k in $(seq $1); do xdotool key Down; done; xdotool key Return; sleep 0.3
xdotool mousemove $((X+277)) $((Y+178)) click 1; xdotool key ctrl+a BackSpace; [ -n "$2" ] && xdotool type --delay 20 "$2"; sleep 0.2
$XS shot 65 $W/out/font-$3-dlg.png
xdotool mousemove $((X+583)) $((Y+207)) click 1
for i in $(seq 40); do PV=$(xdotool search --onlyvisible --name 'Print Preview'|head -1); BX=$(xdotool search --onlyvisible --name '^Fathomlog$'|head -1); [ -n "$PV$BX" ] && break; sleep 0.5; done
sleep 1; $XS shot 65 $W/out/font-$3.png
if [ -n "$PV" ]; then $W/gsave.sh $W/gui/$3.pdf >/dev/null; xdotool key Return; sleep 0.3; PV=$(xdotool search --onlyvisible --name 'Print Preview'|head -1); xdotool windowactivate --sync $PV; xdotool key Escape; sleep 0.5; echo "$3: preview; $(pdffonts $W/gui/$3.pdf 2>/dev/null | wc -l) font lines; pages $(pdfinfo $W/gui/$3.pdf | grep Pages)"
else echo "$3: box"; xdotool windowactivate --sync $BX; xdotool key Return; sleep 0.4; fi
grep -E "UpDown2_Position" $W/config/Fathomlog/Fathomlog.ini
