#!/bin/bash
# dwclose.sh BINDIR : demo; Print -> profile Preview (P1) and log page Preview (P2) saved (a), dialog cancelled; the Dive window closed (its close box);
# the previews zoomed (Fit, Width, 100%) and saved again (b); Logbook > Open big.flb; saved again (c); a/b/c compared
B=${1:?bin}; . /work/outside/p9-print/lib.sh; cd $W; cp demo.flb dw.flb; cp big.flb dw2.flb
(ulimit -v 4000000; exec $B/Fathomlog $W/dw.flb >$W/dw.log 2>&1) & FL=$!
MW=$(timeout 60 xdotool search --sync --onlyvisible --name "dw.flb - Fathomlog"|head -1); sleep 2
pd_open; pd_choose 0; pd_preview; P1=$PV; xdotool windowmove $P1 0 0; pd_choose 3; pd_preview; P2=$PV; xdotool windowmove $P2 0 400; rm -f gui/dw-*.pdf
pv_save $P1 $W/gui/dw-1a.pdf; pv_save $P2 $W/gui/dw-2a.pdf; pd_cancel
xdotool windowactivate --sync $MW; xdotool mousemove 1296 227 click 1; sleep 1.5; $XSESSION shot $DNUM out/dw-closed.png
for p in $P1 $P2; do xdotool windowactivate --sync $p; eval $(xdotool getwindowgeometry --shell $p); for dx in 18 110 60; do xdotool mousemove $((X+dx)) $((Y-4)) click 1; sleep 0.7; done; done
$XSESSION shot $DNUM out/dw-zoom.png
pv_save $P1 $W/gui/dw-1b.pdf; pv_save $P2 $W/gui/dw-2b.pdf
xdotool windowactivate --sync $MW; xdotool key alt+l; sleep 0.4; xdotool key o; timeout 10 xdotool search --sync --onlyvisible --name '^Open' >/dev/null; sleep 0.5
xdotool type --delay 8 "$W/dw2.flb"; xdotool key Return; timeout 30 xdotool search --sync --onlyvisible --name "dw2.flb - Fathomlog" >/dev/null; sleep 2
pv_save $P1 $W/gui/dw-1c.pdf; pv_save $P2 $W/gui/dw-2c.pdf; $XSESSION shot $DNUM out/dw-after.png; wins
for p in $P1 $P2; do xdotool windowactivate --sync $p; xdotool key Escape; sleep 0.3; done
M2=$(xdotool search --onlyvisible --name "dw2.flb - Fathomlog"|head -1); xdotool windowactivate --sync $M2; xdotool key alt+l; sleep 0.4; xdotool key x; for i in $(seq 50); do kill -0 $FL 2>/dev/null || break; sleep 0.2; done; kill -0 $FL 2>/dev/null && { echo still running; kill $FL; }
wait $FL; echo "exit $?"
for n in 1 2; do for s in b c; do cmp <(pdftotext -layout gui/dw-${n}a.pdf -) <(pdftotext -layout gui/dw-$n$s.pdf -) >/dev/null && echo "$n$s text same as $n""a" || echo "$n$s DIFFERS"; done
 for s in a b c; do pdftoppm -r 40 -png gui/dw-$n$s.pdf out/dw-$n$s; done; done
for n in 1 2; do for s in b c; do echo "$n$s pixels differing from a: $(compare -metric AE out/dw-${n}a-1.png out/dw-$n$s-1.png null: 2>&1)"; done; done
