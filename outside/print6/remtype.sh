#!/bin/bash
# remtype.sh BINDIR : demo; click into the dive window's remarks, type a line (no other click), Logbook > Print -> log page and profile previews
# saved; then exit; what the logbook holds vs what was printed
B=${1:?bin}; . /work/outside/p9-print/lib.sh; cd $W; cp demo.flb rt.flb
(ulimit -v 4000000; exec $B/Fathomlog $W/rt.flb >$W/rt.log 2>&1) & FL=$!
M=$(timeout 60 xdotool search --sync --onlyvisible --name "rt.flb - Fathomlog"|head -1); sleep 2
xdotool mousemove 800 650 click 1; sleep 0.5; xdotool type --delay 20 "${TXT:-Typed remark 42 m}"; sleep 0.5; $XSESSION shot $DNUM out/rt-1.png
pd_open; rm -f gui/rt-*.pdf; for r in 3 0; do pd_choose $r; pd_preview && { pv_save $PV $W/gui/rt-$r.pdf; xdotool windowactivate --sync $PV; xdotool key Escape; sleep 0.4; }; done; pd_cancel
$XSESSION shot $DNUM out/rt-2.png; echo "db before exit: $(./sq.sh rt.flb 'select Remarks from Dives where DiveNumber=8;' | tail -1)"
xdotool windowactivate --sync $M; xdotool key alt+l; sleep 0.4; xdotool key x; sleep 2; wins; $XSESSION shot $DNUM out/rt-3.png
for i in $(seq 30); do kill -0 $FL 2>/dev/null || break; sleep 0.2; done; kill -0 $FL 2>/dev/null && { echo "still running (a question?)"; }
echo "db after exit: $(./sq.sh rt.flb 'select Remarks from Dives where DiveNumber=8;' | tail -1)"
for r in 3 0; do echo "gui $r: $(pdftotext -layout gui/rt-$r.pdf - | grep -i 'typed' | tr -s ' ')"; done
