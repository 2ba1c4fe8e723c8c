#!/bin/bash
# stale.sh BINDIR : fresh user on display :65; demo logbook; Print dialog -> Dive log page -> Preview (dive 8); Cancel the dialog;
# click dive 7 in the dive list; Save as PDF from the still open preview -> which dive did the PDF get? (meant: the previewed dive 8)
B=${1:?bin}; T=/work/outside/p9-print; R=$T/stale-run; rm -rf $R; mkdir -p $R/{home,cfg,data,cache,run,state,irda}; chmod 700 $R/run
export HOME=$R/home XDG_CONFIG_HOME=$R/cfg XDG_DATA_HOME=$R/data XDG_CACHE_HOME=$R/cache XDG_RUNTIME_DIR=$R/run XDG_STATE_HOME=$R/state FATHOMLOG_IRDA_DIR=$R/irda DISPLAY=:83
XS=/work/shared/tools/xsession
$B/mkdemo $B/FLLog.cfg $R/demo.flb $B >/dev/null
( ulimit -v 4000000; exec $B/Fathomlog -rms $R/demo.flb >$R/fl.log 2>&1 ) & FL=$!
MW=$(timeout 60 xdotool search --sync --onlyvisible --name 'demo.flb - Fathomlog'|head -1); sleep 2
xdotool windowactivate --sync $MW; xdotool key alt+l; sleep 0.5; xdotool key p
PD=$(timeout 10 xdotool search --sync --onlyvisible --name '^Print$'|head -1); sleep 1; eval $(xdotool getwindowgeometry --shell $PD)
xdotool mousemove $((X+383)) $((Y+121)) click 1; sleep 0.5; xdotool key Home Down Down Down Return; sleep 0.3
xdotool mousemove $((X+583)) $((Y+207)) click 1; PV=$(timeout 60 xdotool search --sync --onlyvisible --name 'Print Preview'|head -1); sleep 1
$XS shot 83 $R/1-preview.png; xdotool windowmove $PV 600 0; sleep 0.5
xdotool windowactivate --sync $PD; xdotool mousemove $((X+634)) $((Y+417)) click 1; sleep 1   # Cancel
eval $(xdotool getwindowgeometry --shell $MW); xdotool windowactivate --sync $MW; xdotool mousemove $((X+45)) $((Y+576)) click 1; sleep 1.5  # dive 7 row
$XS shot 83 $R/2-dive7.png
xdotool windowactivate --sync $PV; eval $(xdotool getwindowgeometry --shell $PV); xdotool mousemove $((X+408)) $((Y-4)) click 1
SD=$(timeout 20 xdotool search --sync --onlyvisible --name 'Save as PDF'|head -1); xdotool windowactivate --sync $SD; sleep 0.3
xdotool key ctrl+a; xdotool type --delay 8 "$R/saved.pdf"; xdotool key Return; sleep 1.5; $XS shot 83 $R/3-saved.png; xdotool key Return; sleep 0.3
echo "preview showed dive 8 (see 1-preview.png); saved PDF says: $(pdftotext -layout $R/saved.pdf - 2>/dev/null | head -1 | tr -s ' ')"
kill $FL
