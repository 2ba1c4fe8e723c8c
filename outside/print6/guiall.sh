#!/bin/bash
# guiall.sh BINDIR LOGBOOK TAG : start Fathomlog on LOGBOOK (display 83, own config), Print dialog, each report 0..3 previewed and
# saved as gui/TAG-R.pdf; exits the program. Then printpdf (same config) of each report for the current dive into pdf/TAG-R.pdf
B=${1:?bin}; L=${2:?logbook}; T=${3:?tag}; . /work/outside/p9-print/lib.sh; cd $W; mkdir -p pdf gui
(ulimit -v 4000000; exec $B/Fathomlog $L >$W/ga.log 2>&1) & FL=$!
MW=$(timeout 60 xdotool search --sync --onlyvisible --name "$(basename $L) - Fathomlog"|head -1); sleep 2
pd_open; for r in 0 1 2 3; do pd_choose $r; rm -f gui/$T-$r.pdf; pd_preview && { pv_save $PV $W/gui/$T-$r.pdf; xdotool windowactivate --sync $PV; xdotool key Escape; sleep 0.5; }; done
pd_cancel; xdotool windowactivate --sync $MW; xdotool key alt+l; sleep 0.4; xdotool key x; for i in $(seq 50); do kill -0 $FL 2>/dev/null || break; sleep 0.2; done; kill $FL 2>/dev/null
n=0; for r in profile logbook statistics logpage; do rm -f pdf/$T-$n.pdf; (ulimit -v 4000000; $B/printpdf $L --report $r ${DIVE:+--dive $DIVE} pdf/$T-$n.pdf) || echo "printpdf $r rc=$?"; n=$((n+1)); done
for r in 0 1 2 3; do echo "== report $r: gui $(pdfinfo gui/$T-$r.pdf 2>/dev/null| awk '/Pages/{print $2}') pages, printpdf $(pdfinfo pdf/$T-$r.pdf 2>/dev/null| awk '/Pages/{print $2}') pages"
 diff <(pdftotext -layout gui/$T-$r.pdf - 2>/dev/null | sed 's/ \+/ /g;s/^ //' | grep -v '^$') <(pdftotext -layout pdf/$T-$r.pdf - 2>/dev/null| sed 's/ \+/ /g;s/^ //' | grep -v '^$') | head -${DL:-20}; done
