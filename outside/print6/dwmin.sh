#!/bin/bash
# dwmin.sh BINDIR : demo; the Dive window minimised (its close box); Print -> profile and log page previews saved (gui/dm-0, dm-3);
# compared with the same with the Dive window shown (gui/demo-0, demo-3 from guiall.sh on A4)
B=${1:?bin}; . /work/outside/p9-print/lib.sh; cd $W; cp demo.flb dm.flb
(ulimit -v 4000000; exec $B/Fathomlog $W/dm.flb >$W/dm.log 2>&1) & FL=$!
MW=$(timeout 60 xdotool search --sync --onlyvisible --name "dm.flb - Fathomlog"|head -1); sleep 2
xdotool windowactivate --sync $MW; xdotool mousemove 1296 227 click 1; sleep 1.5
pd_open; rm -f gui/dm-*.pdf; for r in 0 3; do pd_choose $r; pd_preview && { pv_save $PV $W/gui/dm-$r.pdf; xdotool windowactivate --sync $PV; xdotool key Escape; sleep 0.4; }; done; pd_cancel
xdotool windowactivate --sync $MW; xdotool key alt+l; sleep 0.4; xdotool key x; for i in $(seq 50); do kill -0 $FL 2>/dev/null || break; sleep 0.2; done; kill $FL 2>/dev/null
for r in 0 3; do echo "== $r: pages $(pdfinfo gui/dm-$r.pdf | awk '/Pages/{print $2}') vs $(pdfinfo gui/demo-$r.pdf | awk '/Pages/{print $2}')"; diff <(pdftotext -layout gui/demo-$r.pdf - | sed 's/ \+/ /g;s/demo.flb/X/;s/cmp.flb/X/' | grep -v '^ *$') <(pdftotext -layout gui/dm-$r.pdf - | sed 's/ \+/ /g;s/dm.flb/X/' | grep -v '^ *$') | head -20; done
