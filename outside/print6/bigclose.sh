#!/bin/bash
# bigclose.sh BINDIR : 3000-dive logbook; Print -> list Preview; close the preview at once (Escape) while it is made; Preview again, Save as PDF;
# Cancel; exit; exit status and the saved PDF's pages/dives
B=${1:?bin}; . /work/outside/p9-print/lib.sh; cd $W; cp b3.flb bc.flb
(ulimit -v 4000000; exec $B/Fathomlog $W/bc.flb >$W/bc.log 2>&1) & FL=$!
M=$(timeout 90 xdotool search --sync --onlyvisible --name "bc.flb - Fathomlog"|head -1); sleep 2
pd_open; pd_choose ${R:-1}; PD=$(xdotool search --onlyvisible --name '^Print$'|head -1); eval $(xdotool getwindowgeometry --shell $PD)
xdotool mousemove $((X+583)) $((Y+207)) click 1; PV=$(timeout 60 xdotool search --sync --onlyvisible --name 'Print Preview'|head -1); xdotool windowactivate $PV; xdotool key Escape; sleep 0.3
$XSESSION shot $DNUM out/bc-1.png; wins
pd_preview; sleep 3; rm -f gui/bc.pdf; pv_save $PV $W/gui/bc.pdf; xdotool windowactivate --sync $PV; xdotool key Escape; pd_cancel
xdotool windowactivate --sync $M; xdotool key alt+l; sleep 0.4; xdotool key x; for i in $(seq 100); do kill -0 $FL 2>/dev/null || break; sleep 0.2; done; kill -0 $FL 2>/dev/null && { echo still running; $XSESSION shot $DNUM out/bc-2.png; kill $FL; }
wait $FL; echo "exit $?"; tail -3 bc.log; echo "pdf pages $(pdfinfo gui/bc.pdf | awk '/Pages/{print $2}')"
