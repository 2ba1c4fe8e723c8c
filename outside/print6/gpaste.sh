#!/bin/bash
# gpaste.sh N FIELD TEXT NAME : open Print dialog: report N, paste TEXT (xclip + ctrl+v) into FIELD (font|scale), Preview; box or PDF
. ${OUTSIDE:-/tmp/fathomlog-outside}/print5/env.sh; XS=/work/shared/tools/xsession
PD=$(xdotool search --onlyvisible --name '^Print$'|head -1); xdotool windowactivate --sync $PD; eval $(xdotool getwindowgeometry --shell $PD)
xdotool mousemove $((X+383)) $((Y+121)) click 1; sleep 0.5; xdotool key Home; for k in $(seq $1); do xdotool key Down; done; xdotool key Return; sleep 0.3
[ $2 = font ] && FY=178 || FY=149
printf '%s' "$3" | xclip -selection clipboard; xdotool mousemove $((X+277)) $((Y+FY)) click 1; xdotool key ctrl+a BackSpace ctrl+v; sleep 0.3
$XS shot 65 $W/out/paste-$4-dlg.png
xdotool mousemove $((X+583)) $((Y+207)) click 1
for i in $(seq 40); do PV=$(xdotool search --onlyvisible --name 'Print Preview'|head -1); BX=$(xdotool search --onlyvisible --name '^Fathomlog$'|head -1); [ -n "$PV$BX" ] && break; sleep 0.5; done
sleep 1; $XS shot 65 $W/out/paste-$4.png
if [ -n "$PV" ]; then $W/gsave.sh $W/gui/$4.pdf >/dev/null; xdotool key Return; sleep 0.3; PV=$(xdotool search --onlyvisible --name 'Print Preview'|head -1); xdotool windowactivate --sync $PV; xdotool key Escape; sleep 0.5; echo "$4: preview"
else echo "$4: box"; xdotool windowactivate --sync $BX; xdotool key Return; sleep 0.4; fi
