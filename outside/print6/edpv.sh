#!/bin/bash
# edpv.sh BINDIR : demo; Print -> log page (P1) and profile (P2) previews of dive 8 left open, dialog cancelled; Dives > Edit, Notes: 25 lines typed, OK;
# Save P1, P2 (meant: without the notes, as shown); new previews of log page and profile saved; compared with printpdf --window and the logbook
B=${1:?bin}; . /work/outside/p9-print/lib.sh; cd $W; cp demo.flb edp.flb
(ulimit -v 4000000; exec $B/Fathomlog $W/edp.flb >$W/edp.log 2>&1) & FL=$!
M=$(timeout 60 xdotool search --sync --onlyvisible --name "edp.flb - Fathomlog"|head -1); sleep 2
pd_open; pd_choose 3; pd_preview; P1=$PV; xdotool windowmove $P1 0 0; pd_choose 0; pd_preview; P2=$PV; xdotool windowmove $P2 0 300; pd_cancel
xdotool windowactivate --sync $M; xdotool key alt+d; sleep 0.5; xdotool key Down Down Down Return; E=$(timeout 10 xdotool search --sync --onlyvisible --name "^Edit dive" | head -1); sleep 1
eval $(xdotool getwindowgeometry --shell $E); xdotool mousemove $((X+662)) $((Y+4)) click 1; sleep 0.6; xdotool mousemove $((X+380)) $((Y+250)) click 1
for i in $(seq ${N:-25}); do xdotool type --delay 2 "Note line $i: depth 21.5 m at 13:20, buddy Ann"; xdotool key Return; done
$XSESSION shot $DNUM out/edp-1.png; xdotool mousemove $((X+620)) $((Y+555)) click 1; sleep 1.5; $XSESSION shot $DNUM out/edp-2.png; wins
rm -f gui/edp-*.pdf; pv_save $P1 $W/gui/edp-p1.pdf; pv_save $P2 $W/gui/edp-p2.pdf
pd_open; for r in 3 0; do pd_choose $r; pd_preview && { pv_save $PV $W/gui/edp-n$r.pdf; xdotool windowactivate --sync $PV; xdotool key Escape; sleep 0.4; }; done; pd_cancel
for p in $P1 $P2; do xdotool windowactivate --sync $p; xdotool key Escape; sleep 0.3; done
xdotool windowactivate --sync $M; xdotool key alt+l; sleep 0.4; xdotool key x; for i in $(seq 50); do kill -0 $FL 2>/dev/null || break; sleep 0.2; done; kill $FL 2>/dev/null
echo "db remarks lines: $(./sq.sh edp.flb 'select Remarks from Dives where DiveNumber=8;' | grep -c 'Note line')"
for f in p1 p2 n3 n0; do echo "gui $f: pages $(pdfinfo gui/edp-$f.pdf | awk '/Pages/{print $2}'), note lines $(pdftotext gui/edp-$f.pdf - | grep -o 'Note line [0-9]*' | sort -u | wc -l)"; done
for r in logpage:n3 profile:n0; do $B/printpdf edp.flb --report ${r%:*} --dive 8 --window pdf/edp-${r#*:}.pdf; echo "printpdf ${r%:*}: pages $(pdfinfo pdf/edp-${r#*:}.pdf | awk '/Pages/{print $2}'), note lines $(pdftotext pdf/edp-${r#*:}.pdf - | grep -o 'Note line [0-9]*' | sort -u | wc -l)"
 diff <(pdftotext -layout gui/edp-${r#*:}.pdf - | sed 's/ \+/ /g;s/^ //' | grep -v '^$' | grep 'Note') <(pdftotext -layout pdf/edp-${r#*:}.pdf - | sed 's/ \+/ /g;s/^ //' | grep -v '^$' | grep Note) | head -6; done
