#!/bin/bash
# statwin.sh BINDIR : demo; Dives > Statistic window open; Print -> statistics Preview (saved), Cancel; the Statistic window after (screenshots out/stw-1/2/3.png);
# then Print -> statistics again (saved); compare both with logstats
B=${1:?bin}; . /work/outside/p9-print/lib.sh; cd $W; cp demo.flb stw.flb
(ulimit -v 4000000; exec $B/Fathomlog $W/stw.flb >$W/stw.log 2>&1) & FL=$!
M=$(timeout 60 xdotool search --sync --onlyvisible --name "stw.flb - Fathomlog"|head -1); sleep 2; xdotool windowactivate --sync $M
xdotool mousemove 590 192 click 1; ST=$(timeout 10 xdotool search --sync --onlyvisible --name "^Statistic$"|head -1); sleep 1.5; $XSESSION shot $DNUM out/stw-1.png
pd_open; pd_choose 2; pd_preview; rm -f gui/stw-*.pdf; pv_save $PV $W/gui/stw-a.pdf; xdotool windowactivate --sync $PV; xdotool key Escape; sleep 0.5; pd_cancel; sleep 1
$XSESSION shot $DNUM out/stw-2.png
pd_open; pd_choose 2; pd_preview; pv_save $PV $W/gui/stw-b.pdf; xdotool windowactivate --sync $PV; xdotool key Escape; sleep 0.5; pd_cancel; sleep 1
$XSESSION shot $DNUM out/stw-3.png; wins
xdotool windowactivate --sync $M; xdotool key alt+l; sleep 0.4; xdotool key x; for i in $(seq 50); do kill -0 $FL 2>/dev/null || break; sleep 0.2; done; kill $FL 2>/dev/null
$B/logstats stw.flb > ls-stw.json; for f in a b; do python3 ptxtst.py gui/stw-$f.pdf ls-stw.json | tail -3; done
