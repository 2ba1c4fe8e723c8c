#!/bin/bash
# dcs.sh BINDIR MODEL [dcsim args] : demo open on :83; dcsim MODEL (--dump out/dcsM.dump); Options > settings window; wait for the read;
# its Print -> preview -> Save as PDF gui/dcsM.pdf; shows the Info values of the sheet and the dump's serial/sw/hw/dives registers
B=${1:?bin}; m=${2:?model}; shift 2; . /work/outside/p9-print/lib.sh; cd $W; cp demo.flb dc.flb; rm -f out/dcs$m.dump
($B/dcsim --model $m --dump $W/out/dcs$m.dump "$@" > $W/out/dcsim$m.log 2>&1 & echo $! > $W/dcsim.pid); sleep 1
(ulimit -v 4000000; exec $B/Fathomlog $W/dc.flb >$W/dc.log 2>&1) & FL=$!
MW=$(timeout 60 xdotool search --sync --onlyvisible --name "dc.flb - Fathomlog"|head -1); sleep 2; xdotool windowactivate --sync $MW
xdotool key alt+o; sleep 0.4; xdotool key s; S=$(timeout 20 xdotool search --sync --onlyvisible --name '^Dive Computer Settings$'|head -1); sleep ${WAIT:-15}
$XSESSION shot $DNUM out/dcs$m-win.png
case $m in 17|18|19) PX=540;; 20) PX=1083;; *) PX=1169;; esac
xdotool windowactivate --sync $S; xdotool mousemove $PX 230 click 1; sleep 1.5; $XSESSION shot $DNUM out/dcs$m-afterprint.png; xdotool key Return
PV=$(timeout 30 xdotool search --sync --onlyvisible --name 'Print Preview'|head -1); sleep 1.5; rm -f gui/dcs$m.pdf
[ -n "$PV" ] && { pv_save $PV $W/gui/dcs$m.pdf; xdotool windowactivate --sync $PV; xdotool key Escape; sleep 0.5; }
[ -n "$KEEP" ] && exit 0
xdotool windowactivate --sync $S; xdotool key alt+F4; sleep 1.5; kill $(cat $W/dcsim.pid); sleep 1
wins; xdotool windowactivate --sync $MW; xdotool key alt+l; sleep 0.4; xdotool key x; for i in $(seq 50); do kill -0 $FL 2>/dev/null || break; sleep 0.2; done; kill $FL 2>/dev/null
pdftotext -layout gui/dcs$m.pdf - | head -12; grep -E "^(serial|software|dives|reg 001[0-9])" out/dcs$m.dump
