#!/bin/bash
# dlpv.sh BINDIR MODEL : demo; Print -> list Preview (P1) left open, dialog cancelled; transfer from dcsim MODEL by the tool button (Yes to questions);
# then Print -> list and statistics previews saved (gui/dl-1b, dl-2b) and P1 saved (gui/dl-1a); program exits; printpdf on the logbook and compare
B=${1:?bin}; M=${2:-20}; . /work/outside/p9-print/lib.sh; cd $W; cp demo.flb dlp.flb
(ulimit -v 4000000; exec $B/Fathomlog $W/dlp.flb >$W/dlp.log 2>&1) & FL=$!
MW=$(timeout 60 xdotool search --sync --onlyvisible --name "dlp.flb - Fathomlog"|head -1); sleep 2
pd_open; pd_choose 1; pd_preview; P1=$PV; xdotool windowmove $P1 0 0; pd_cancel
setsid $B/dcsim --model $M ${DCARGS} > out/dlsim$M.out 2>&1 & SIM=$!
for i in $(seq 40); do grep -q published out/dlsim$M.out && break; sleep 0.1; done; sleep 4.2
xdotool windowactivate --sync $MW; eval $(xdotool getwindowgeometry --shell $MW); xdotool mousemove $((X+129)) $((Y+22)) click 1
for i in $(seq 60); do sleep 1
  q=$(xdotool search --onlyvisible --name '^Fathomlog$' 2>/dev/null | head -1)
  if [ -n "$q" ]; then $XSESSION shot $DNUM out/dlq$M-$i.png; xdotool windowactivate --sync $q 2>/dev/null; xdotool key alt+y; sleep 1; continue; fi
  n=$(xdotool search --onlyvisible --name . 2>/dev/null | wc -l); [ $i -gt 6 ] && [ $n -le 2 ] && break
done; sleep 1; kill $SIM; $XSESSION shot $DNUM out/dl-after.png
rm -f gui/dl-*.pdf; pv_save $P1 $W/gui/dl-1a.pdf
pd_open; pd_choose 1; pd_preview; pv_save $PV $W/gui/dl-1b.pdf; pd_choose 2; pd_preview; pv_save $PV $W/gui/dl-2b.pdf; pd_cancel
xdotool windowactivate --sync $MW; xdotool key alt+l; sleep 0.4; xdotool key x; for i in $(seq 50); do kill -0 $FL 2>/dev/null || break; sleep 0.2; done; kill $FL 2>/dev/null
echo "logbook: $(./sq.sh dlp.flb 'select count(*) from Dives;' | tail -1) dives"
$B/printpdf dlp.flb --report logbook pdf/dl-1.pdf; $B/printpdf dlp.flb --report statistics pdf/dl-2.pdf
for f in gui/dl-1a gui/dl-1b pdf/dl-1 gui/dl-2b pdf/dl-2; do echo "$f: $(pdfinfo $f.pdf | awk '/Pages/{print $2}') pages, $(pdftotext -layout $f.pdf - | grep -cE '^ *[0-9]+ +[0-9]+ [A-Z][a-z][a-z] 20') list rows"; done
echo "list gui vs printpdf:"; diff <(pdftotext -layout gui/dl-1b.pdf - | sed 's/ \+/ /g') <(pdftotext -layout pdf/dl-1.pdf - | sed 's/ \+/ /g') | head
echo "statistics gui vs printpdf:"; diff <(pdftotext -layout gui/dl-2b.pdf - | sed 's/ \+/ /g') <(pdftotext -layout pdf/dl-2.pdf - | sed 's/ \+/ /g') | head
