#!/bin/bash
# psopen.sh BINDIR PAPER : demo; Print -> logbook list Preview (stored paper); Setup... -> PAPER, OK, while the preview is open;
# Save as PDF from the first preview (meant: the paper shown); a second Preview (meant: PAPER); printpdf with the stored setup
B=${1:?bin}; PAPER=${2:-A5}; . /work/outside/p9-print/lib.sh; cd $W; cp demo.flb ps.flb
(ulimit -v 4000000; exec $B/Fathomlog $W/ps.flb >$W/ps.log 2>&1) & FL=$!
MW=$(timeout 60 xdotool search --sync --onlyvisible --name "ps.flb - Fathomlog"|head -1); sleep 2
pd_open; pd_choose ${R:-1}; pd_preview; P1=$PV; xdotool windowmove $P1 0 0; sleep 1; $XSESSION shot $DNUM out/ps-1.png
$W/setpaper.sh "$PAPER"; sleep 1; $XSESSION shot $DNUM out/ps-2.png
rm -f gui/ps-1.pdf gui/ps-2.pdf; pv_save $P1 $W/gui/ps-1.pdf
pd_preview; P2=$PV; pv_save $P2 $W/gui/ps-2.pdf; $XSESSION shot $DNUM out/ps-3.png
for p in $P1 $P2; do xdotool windowactivate --sync $p; xdotool key Escape; sleep 0.4; done; pd_cancel
xdotool windowactivate --sync $MW; xdotool key alt+l; sleep 0.4; xdotool key x; for i in $(seq 50); do kill -0 $FL 2>/dev/null || break; sleep 0.2; done; kill $FL 2>/dev/null
rep=$(echo "profile logbook statistics logpage" | cut -d' ' -f$((${R:-1}+1))); rm -f pdf/ps.pdf; $B/printpdf ps.flb --report $rep ${DIVE:+--dive $DIVE} pdf/ps.pdf
for f in gui/ps-1.pdf gui/ps-2.pdf pdf/ps.pdf; do echo "$f: $(pdfinfo $f 2>/dev/null | grep -E 'Pages|Page size' | tr -s ' ' | tr '\n' ' ')"; done
