#!/bin/bash
# unitspv.sh BINDIR : demo; Print -> log page Preview (P1, dive 8) and list Preview (P2) left open, dialog cancelled; Options > Units imperial, OK;
# Save P1/P2 (meant: metric, as shown); new previews of list, log page, profile, statistics saved; program exits; printpdf (imperial settings) compared
B=${1:?bin}; . /work/outside/p9-print/lib.sh; cd $W; cp demo.flb un2.flb
(ulimit -v 4000000; exec $B/Fathomlog $W/un2.flb >$W/un2.log 2>&1) & FL=$!
M=$(timeout 60 xdotool search --sync --onlyvisible --name "un2.flb - Fathomlog"|head -1); sleep 2
pd_open; pd_choose 3; pd_preview; P1=$PV; xdotool windowmove $P1 0 0; pd_choose 1; pd_preview; P2=$PV; xdotool windowmove $P2 0 300; pd_cancel
xdotool windowactivate --sync $M; xdotool key alt+o; sleep 0.5; xdotool key Return; U=$(timeout 10 xdotool search --sync --onlyvisible --name "^Set Units"|head -1); sleep 0.5
xdotool windowactivate --sync $U; for y in 452 545; do for x in 666 748 835; do [ $x = 835 ] && [ $y = 545 ] && continue; xdotool mousemove $x $y click 1; sleep 0.2; done; done
$XSESSION shot $DNUM out/u-units.png; xdotool mousemove 825 584 click 1; sleep 2; $XSESSION shot $DNUM out/u-after.png
rm -f gui/u-*.pdf; pv_save $P1 $W/gui/u-p1.pdf; pv_save $P2 $W/gui/u-p2.pdf
pd_open; for r in 0 1 2 3; do pd_choose $r; pd_preview && { pv_save $PV $W/gui/u-n$r.pdf; xdotool windowactivate --sync $PV; xdotool key Escape; sleep 0.4; }; done; pd_cancel
for p in $P1 $P2; do xdotool windowactivate --sync $p; xdotool key Escape; sleep 0.3; done
xdotool windowactivate --sync $M; xdotool key alt+l; sleep 0.4; xdotool key x; for i in $(seq 50); do kill -0 $FL 2>/dev/null || break; sleep 0.2; done; kill $FL 2>/dev/null
grep -A6 '^\[SetUnits' config/Fathomlog/Fathomlog.ini | tr '\n' ' '; echo
echo "P1: $(pdftotext -layout gui/u-p1.pdf - | sed -n 3p | tr -s ' ')"; echo "P2: $(pdftotext -layout gui/u-p2.pdf - | sed -n 4p | tr -s ' ')"
n=0; for r in profile logbook statistics logpage; do rm -f pdf/u-$n.pdf; w=; case $r in profile|logpage) w="--dive 8 --window";; esac; $B/printpdf un2.flb --report $r $w pdf/u-$n.pdf
 echo "== $r: gui $(pdfinfo gui/u-n$n.pdf | awk '/Pages/{print $2}') printpdf $(pdfinfo pdf/u-$n.pdf | awk '/Pages/{print $2}')"
 diff <(pdftotext -layout gui/u-n$n.pdf - | sed 's/ \+/ /g;s/^ //' | grep -v '^$') <(pdftotext -layout pdf/u-$n.pdf - | sed 's/ \+/ /g;s/^ //' | grep -v '^$') | head -${DL:-12}; n=$((n+1)); done
