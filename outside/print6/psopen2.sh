#!/bin/bash
# psopen2.sh BINDIR PAPER : demo; Print -> log page Preview (A4); Setup... -> PAPER (too small), OK; Preview again (meant: refused, naming the paper);
# then Save as PDF from the first preview (meant: the A4 page shown)
B=${1:?bin}; PAPER=${2:-A7}; . /work/outside/p9-print/lib.sh; cd $W; cp demo.flb ps2.flb
(ulimit -v 4000000; exec $B/Fathomlog $W/ps2.flb >$W/ps2.log 2>&1) & FL=$!
MW=$(timeout 60 xdotool search --sync --onlyvisible --name "ps2.flb - Fathomlog"|head -1); sleep 2
pd_open; pd_choose 3; pd_preview; P1=$PV; xdotool windowmove $P1 0 0; sleep 1
$W/setpaper.sh "$PAPER"; sleep 1
PD=$(xdotool search --onlyvisible --name '^Print$'|head -1); eval $(xdotool getwindowgeometry --shell $PD); xdotool mousemove $((X+583)) $((Y+207)) click 1; sleep 2
$XSESSION shot $DNUM out/ps2-refuse.png; wins; Q=$(xdotool search --onlyvisible --name '^Fathomlog$'|head -1); [ -n "$Q" ] && { xdotool windowactivate --sync $Q; xdotool key Return; sleep 0.5; }
rm -f gui/ps2-1.pdf; pv_save $P1 $W/gui/ps2-1.pdf; pdfinfo gui/ps2-1.pdf | grep -E "Pages|Page size"
xdotool windowactivate --sync $P1; xdotool key Escape; sleep 0.4; pd_cancel
xdotool windowactivate --sync $MW; xdotool key alt+l; sleep 0.4; xdotool key x; for i in $(seq 50); do kill -0 $FL 2>/dev/null || break; sleep 0.2; done; kill $FL 2>/dev/null
