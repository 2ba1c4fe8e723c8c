#!/bin/bash
# exp.sh FILTERROW PATH (row 0..6 in Export's Files-of-type list)
. ${OUTSIDE:-/tmp/fathomlog-outside}/exchange2/env.sh
WID=$(xdotool search --name " - Fathomlog" | head -1); xdotool windowactivate --sync $WID
xdotool key alt+l; sleep 0.5; xdotool key e; xdotool search --sync --name "^Export$" >/dev/null; sleep 0.5
xdotool mousemove 795 696 click 1; sleep 0.5; xdotool mousemove 566 $((697+22*$1)) click 1; sleep 0.4
xdotool mousemove 795 666 click 1; xdotool key ctrl+a; xdotool type --delay 15 "$2"; xdotool key Return
