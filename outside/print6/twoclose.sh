#!/bin/bash
# twoclose.sh BINDIR : demo; Print: Preview log page (P1), Preview statistics (P2), Preview list (P3); close P1 by Escape and P2 by its window-manager close;
# Save P3; then navigate P3; then Logbook > Exit with P3 still open (the Print dialog cancelled first): exit status
B=${1:?bin}; . /work/outside/p9-print/lib.sh; cd $W; cp demo.flb tc.flb
(ulimit -v 4000000; exec $B/Fathomlog $W/tc.flb >$W/tc.log 2>&1) & FL=$!
MW=$(timeout 60 xdotool search --sync --onlyvisible --name "tc.flb - Fathomlog"|head -1); sleep 2
pd_open; pd_choose 3; pd_preview; P1=$PV; pd_choose 2; pd_preview; P2=$PV; pd_choose 1; pd_preview; P3=$PV
xdotool windowactivate --sync $P1; xdotool key Escape; sleep 0.5; xdotool windowactivate --sync $P2; xdotool key alt+F4; sleep 0.8; wins
rm -f gui/tc-3.pdf; pv_save $P3 $W/gui/tc-3.pdf; pdfinfo gui/tc-3.pdf | grep Pages; pdftotext gui/tc-3.pdf - | head -2
pd_choose 2; pd_preview; P4=$PV; eval $(xdotool getwindowgeometry --shell $P4); xdotool windowactivate --sync $P4; xdotool mousemove $((X+337)) $((Y-4)) click 1; sleep 1; $XSESSION shot $DNUM out/tc-p4.png
pd_cancel; sleep 0.5; wins
xdotool windowactivate --sync $MW; xdotool key alt+l; sleep 0.4; xdotool key x; for i in $(seq 50); do kill -0 $FL 2>/dev/null || break; sleep 0.2; done
kill -0 $FL 2>/dev/null && { echo "still running"; wins; $XSESSION shot $DNUM out/tc-exit.png; kill $FL; } ; wait $FL; echo "exit status $?"; cat tc.log | tail -3
