#!/bin/bash
# gsave.sh PATH : from an open Print Preview, Save as PDF to PATH; screenshot the answer
. ${OUTSIDE:-/tmp/fathomlog-outside}/print/env.sh
PV=$(xdotool search --name 'Print Preview'|head -1); xdotool windowactivate --sync $PV
xdotool mousemove 457 41 click 1
SD=$(xdotool search --sync --name 'Save as PDF'|head -1); xdotool windowactivate --sync $SD; sleep 0.3
xdotool key ctrl+a; xdotool type --delay 15 "$1"; xdotool key Return; sleep 1.5
xdotool search --name '.' getwindowname %@ 2>/dev/null | tail -3
${XSESSION:-/work/shared/tools/xsession} shot 33 $W/out/save-$(basename "$1").png
