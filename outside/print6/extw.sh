#!/bin/bash
# extw.sh BINDIR : demo open in the program; another writer (sqlcipher) changes dive 8 (MaxDepth 44.4, Remarks, DiveNumber of dive 7 -> 77) and deletes dive 1;
# then Print -> list, statistics, log page previews saved; compare with the logbook (sqlcipher) and printpdf
B=${1:?bin}; . /work/outside/p9-print/lib.sh; cd $W; cp demo.flb ew.flb
(ulimit -v 4000000; exec $B/Fathomlog $W/ew.flb >$W/ew.log 2>&1) & FL=$!
M=$(timeout 60 xdotool search --sync --onlyvisible --name "ew.flb - Fathomlog"|head -1); sleep 2
./sq.sh ew.flb "update Dives set MaxDepth=44.4, Remarks='changed by another writer' where DiveNumber=8; update Dives set DiveNumber=77 where DiveNumber=7; delete from Dives where DiveNumber=1;"; echo "sq rc=$?"
sleep 1; $XSESSION shot $DNUM out/ew-1.png
pd_open; rm -f gui/ew-*.pdf; for r in 1 2 3; do pd_choose $r; pd_preview && { pv_save $PV $W/gui/ew-$r.pdf; xdotool windowactivate --sync $PV; xdotool key Escape; sleep 0.4; }; done; pd_cancel
$XSESSION shot $DNUM out/ew-2.png
xdotool windowactivate --sync $M; xdotool key alt+l; sleep 0.4; xdotool key x; for i in $(seq 50); do kill -0 $FL 2>/dev/null || break; sleep 0.2; done; kill $FL 2>/dev/null
./sq.sh ew.flb "select DiveNumber, MaxDepth, Remarks from Dives order by DiveNumber;"
pdftotext -layout gui/ew-1.pdf - | head -14; pdftotext -layout gui/ew-2.pdf - | sed -n 3,6p; pdftotext -layout gui/ew-3.pdf - | grep -v '^\s*$' | head -12
