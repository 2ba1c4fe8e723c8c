#!/bin/bash
# gui-dcs.sh BINDIR MODEL : with Fathomlog running on :42 (demo open), start dcsim MODEL, open the settings window,
# wait for the read, Print -> preview -> Save as PDF gui/dcsM.pdf, close; then diff with printpdf --dcsim MODEL
B=${1:-${BIN:-build/debug/bin}}; m=$2; . ${OUTSIDE:-/tmp/fathomlog-outside}/print3/env.sh; B=${1:-$B}
($B/dcsim --model $m > $W/out/dcsim-g$m.log 2>&1 & echo $! > $W/dcsim-g.pid); sleep 1
M=$(xdotool search --name 'Demo.flb - Fathomlog'|head -1); xdotool windowactivate --sync $M; xdotool key alt+o; sleep 0.4; xdotool key s
S=$(timeout 20 xdotool search --sync --name '^Dive Computer Settings$'|head -1); sleep 15
${XSESSION:-xsession} shot 42 $W/out/gdcs-$m.png
case $m in 17|18|19) PX=540;; 20) PX=1083;; *) PX=1169;; esac
xdotool windowactivate --sync $S; xdotool mousemove $PX 230 click 1; sleep 1.5; xdotool key Return
PV=$(timeout 30 xdotool search --sync --name 'Print Preview'|head -1); sleep 1.5; xdotool windowactivate --sync $PV; xdotool windowsize $PV 1000 700; sleep 0.5
eval $(xdotool getwindowgeometry --shell $PV); xdotool mousemove $((X+408)) $((Y-4)) click 1; SD=$(timeout 20 xdotool search --sync --name 'Save as PDF'|head -1); xdotool windowactivate --sync $SD; sleep 0.3
xdotool key ctrl+a; xdotool type --delay 8 "$W/gui/dcs$m.pdf"; xdotool key Return; sleep 1.5; xdotool key Return; sleep 0.3; xdotool windowactivate --sync $PV; xdotool key Escape; sleep 0.5
xdotool windowactivate --sync $S; xdotool key alt+F4; sleep 1.5; kill $(cat $W/dcsim-g.pid); sleep 1
F=$(xdotool search --name '^Fathomlog$' 2>/dev/null | tail -1); [ -n "$F" ] && { xdotool windowactivate $F 2>/dev/null; xdotool key Return; }
QT_QPA_PLATFORM=offscreen FATHOMLOG_IRDA_DIR=$W/irda-pp $B/printpdf --dcsim $m --report settings $W/pdf/pp$m.pdf 2>/dev/null
diff <(pdftotext -layout $W/gui/dcs$m.pdf - | sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}//') <(pdftotext -layout $W/pdf/pp$m.pdf - | sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}//') && echo "model $m: same"
