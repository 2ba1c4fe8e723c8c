#!/bin/bash
# live.sh BINDIR : demo open in the program; Dives > Edit, Notes typed, OK; printpdf (logpage, list, statistics) of the logbook while the program keeps it open
B=${1:?bin}; . /work/outside/p9-print/lib.sh; cd $W; cp demo.flb lv.flb
(ulimit -v 4000000; exec $B/Fathomlog $W/lv.flb >$W/lv.log 2>&1) & FL=$!
M=$(timeout 60 xdotool search --sync --onlyvisible --name "lv.flb - Fathomlog"|head -1); sleep 2
xdotool windowactivate --sync $M; xdotool key alt+d; sleep 0.5; xdotool key Down Down Down Return; E=$(timeout 10 xdotool search --sync --onlyvisible --name "^Edit dive" | head -1); sleep 1
eval $(xdotool getwindowgeometry --shell $E); xdotool mousemove $((X+662)) $((Y+4)) click 1; sleep 0.6; xdotool mousemove $((X+380)) $((Y+250)) click 1
xdotool type --delay 5 "Live note 77"; xdotool mousemove $((X+620)) $((Y+555)) click 1; sleep 1.5
ls -la lv.flb*; echo "db: $(./sq.sh lv.flb 'select Remarks from Dives where DiveNumber=8;' | tail -1)"
(export QT_QPA_PLATFORM=offscreen; $B/printpdf lv.flb --report logpage --dive 8 pdf/lv-lp.pdf; echo "rc=$?"; pdftotext pdf/lv-lp.pdf - | grep -c "Live note 77")
xdotool windowactivate --sync $M; xdotool key alt+l; sleep 0.4; xdotool key x; for i in $(seq 50); do kill -0 $FL 2>/dev/null || break; sleep 0.2; done; kill $FL 2>/dev/null
