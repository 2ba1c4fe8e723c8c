#!/bin/bash
# switch.sh BINDIR REPORT : big.flb (400 dives) open; Print -> REPORT (1 list, 2 statistics) Preview; Cancel the dialog; Logbook > Open sw2.flb
# (demo copy) while the preview stays open; in the preview go to the last page; Save as PDF -> gui/sw-R.pdf; compare with printpdf of big.flb
B=${1:?bin}; R=${2:-1}; . /work/outside/p9-print/lib.sh; cd $W; cp big.flb sw1.flb; cp demo.flb sw2.flb
(ulimit -v 4000000; exec $B/Fathomlog $W/sw1.flb >$W/sw.log 2>&1) & FL=$!
MW=$(timeout 60 xdotool search --sync --onlyvisible --name "sw1.flb - Fathomlog"|head -1); sleep 2
pd_open; pd_choose $R; pd_preview; P1=$PV; xdotool windowmove $P1 0 0; sleep 1; $XSESSION shot $DNUM out/sw-$R-1.png
pd_cancel; xdotool windowactivate --sync $MW; xdotool key alt+l; sleep 0.4; xdotool key o; OD=$(timeout 10 xdotool search --sync --onlyvisible --name '^Open'|head -1); sleep 0.5
xdotool type --delay 8 "$W/sw2.flb"; xdotool key Return; timeout 30 xdotool search --sync --onlyvisible --name "sw2.flb - Fathomlog" >/dev/null; sleep 2
$XSESSION shot $DNUM out/sw-$R-2.png
xdotool windowactivate --sync $P1; eval $(xdotool getwindowgeometry --shell $P1); xdotool mousemove $((X+${LASTX:-337})) $((Y-4)) click 1; sleep 1.5   # last page button
$XSESSION shot $DNUM out/sw-$R-3.png
rm -f gui/sw-$R.pdf; pv_save $P1 $W/gui/sw-$R.pdf; wins
xdotool windowactivate --sync $P1; xdotool key Escape; sleep 0.5
xdotool windowactivate --sync $MW; xdotool key alt+l; sleep 0.4; xdotool key x; for i in $(seq 50); do kill -0 $FL 2>/dev/null || break; sleep 0.2; done; kill $FL 2>/dev/null
rep=$(echo "profile logbook statistics logpage" | cut -d' ' -f$((R+1))); rm -f pdf/sw-$R.pdf; $B/printpdf big.flb --report $rep pdf/sw-$R.pdf
echo "gui $(pdfinfo gui/sw-$R.pdf | awk '/Pages/{print $2}') pages, printpdf big $(pdfinfo pdf/sw-$R.pdf | awk '/Pages/{print $2}') pages"
diff <(pdftotext -layout gui/sw-$R.pdf - | sed 's/ \+/ /g;s/^ //;s/sw1.flb/big.flb/' | grep -v '^$') <(pdftotext -layout pdf/sw-$R.pdf - | sed 's/ \+/ /g;s/^ //' | grep -v '^$') | head -20
