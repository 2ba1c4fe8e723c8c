#!/bin/bash
# dcsswap.sh BINDIR M1 M2 : demo; dcsim M1; settings window reads it; dcsim M1 stopped, dcsim M2 started (window left open); Print -> preview -> Save as PDF
# meant: the sheet shows what the window shows (M1's read) -- window screenshot out/swap-win.png vs gui/swap.pdf
B=${1:?bin}; m1=${2:-20}; m2=${3:-28}; . /work/outside/p9-print/lib.sh; cd $W; cp demo.flb sw.flb
($B/dcsim --model $m1 --dump $W/out/swap1.dump > $W/out/swap1.log 2>&1 & echo $! > $W/swap1.pid); sleep 1
(ulimit -v 4000000; exec $B/Fathomlog $W/sw.flb >$W/swp.log 2>&1) & FL=$!
MW=$(timeout 60 xdotool search --sync --onlyvisible --name "sw.flb - Fathomlog"|head -1); sleep 6; xdotool windowactivate --sync $MW
xdotool key alt+o; sleep 0.4; xdotool key s; S=$(timeout 20 xdotool search --sync --onlyvisible --name '^Dive Computer Settings$'|head -1); sleep 15
$XSESSION shot $DNUM out/swap-win1.png; kill $(cat swap1.pid); sleep 3
($B/dcsim --model $m2 --serial 7777777 --dump $W/out/swap2.dump > $W/out/swap2.log 2>&1 & echo $! > $W/swap2.pid); sleep 8
$XSESSION shot $DNUM out/swap-win2.png
case $m1 in 17|18|19) PX=540;; 20) PX=1083;; *) PX=1169;; esac
xdotool windowactivate --sync $S; xdotool mousemove $PX 230 click 1; sleep 1.5; $XSESSION shot $DNUM out/swap-print.png; xdotool key Return
PV=$(timeout 30 xdotool search --sync --onlyvisible --name 'Print Preview'|head -1); sleep 1.5; rm -f gui/swap.pdf
[ -n "$PV" ] && { pv_save $PV $W/gui/swap.pdf; xdotool windowactivate --sync $PV; xdotool key Escape; sleep 0.5; }
$XSESSION shot $DNUM out/swap-win3.png
xdotool windowactivate --sync $S; xdotool key alt+F4; sleep 1.5; kill $(cat swap2.pid); sleep 1
xdotool windowactivate --sync $MW; xdotool key alt+l; sleep 0.4; xdotool key x; for i in $(seq 50); do kill -0 $FL 2>/dev/null || break; sleep 0.2; done; kill $FL 2>/dev/null
pdftotext -layout gui/swap.pdf - | head -8
