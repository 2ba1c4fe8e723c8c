#!/bin/bash
# repro-return.sh BINDIR : F3 keyboard only: Return in a dive field moves the focus to OK, but Return on
# the focused OK (or Cancel) does nothing; Space presses it ($OUTSIDE/editor4/r-ret, display DNUM)
B=${1:-${BIN:-build/debug/bin}}; W=${OUTSIDE:-/tmp/fathomlog-outside}/editor5/r-ret
. $(dirname "$0")/env.sh; fresh; start; . $(dirname "$0")/env.sh
xdotool windowactivate --sync $M; xdotool key alt+d; sleep 0.4; xdotool key Down Return; sleep 1.5   # Dives > Insert
edit; echo "opened: $(xdotool getwindowname $E) (focus on Cancel)"; xdotool key Return; sleep 1
echo "Return on the focused Cancel: editor still shown: $(xdotool search --name '^Edit dive' | wc -l)"
c 233 237; xdotool key ctrl+a; xdotool type "20"; xdotool key Return; sleep 0.5; es after-return1
xdotool key Return; sleep 1.5; echo "Return on the focused OK: editor still shown: $(xdotool search --name '^Edit dive' | wc -l); stored MaxDepth: [$(q 'select MaxDepth from Dives where Idx=9;')]"
xdotool key space; sleep 1.5; echo "Space on OK: editor still shown: $(xdotool search --name '^Edit dive' | wc -l); stored MaxDepth: [$(q 'select MaxDepth from Dives where Idx=9;')]"
stopfl
