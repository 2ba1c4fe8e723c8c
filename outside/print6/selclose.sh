#!/bin/bash
# selclose.sh BINDIR MODE : demo copy; Select (Max Depth 15..30, Apply); MODE: wm = window-manager close of Select;
#   delwm = Delete the selected dives (Yes), then wm close; delbtn = Delete, then Close button; then Dives > Select again: does it open? status line?
B=${1:?bin}; MODE=${2:?mode}; . /work/outside/p9-print/lib.sh; cd $W
cp demo.flb sc.flb; (ulimit -v 4000000; exec $B/Fathomlog $W/sc.flb >$W/sc.log 2>&1) & FL=$!
MW=$(timeout 60 xdotool search --sync --onlyvisible --name 'sc.flb - Fathomlog'|head -1); sleep 2; xdotool windowactivate --sync $MW
xdotool key alt+d; sleep 0.4; xdotool key s; S=$(timeout 10 xdotool search --sync --onlyvisible --name '^Select$'|head -1); sleep 1
eval $(xdotool getwindowgeometry --shell $S); SX=$X; SY=$Y
xdotool mousemove $((SX+28)) $((SY+121)) click 1; sleep 0.3; xdotool mousemove $((SX+233)) $((SY+121)) click 1; xdotool key ctrl+a; xdotool type 15
xdotool mousemove $((SX+472)) $((SY+121)) click 1; xdotool key ctrl+a; xdotool type 30; xdotool mousemove $((SX+506)) $((SY+302)) click 1; sleep 1.5
$XSESSION shot $DNUM out/sc-$MODE-1.png
case $MODE in del*) xdotool windowactivate --sync $MW; xdotool key alt+d; sleep 0.4; xdotool key d; sleep 1; $XSESSION shot $DNUM out/sc-$MODE-q.png; xdotool key alt+y; sleep 2;; esac
case $MODE in *wm) xdotool windowactivate --sync $S; xdotool key alt+F4;; *btn) xdotool mousemove $((SX+601)) $((SY+302)) click 1;; esac; sleep 1.5
$XSESSION shot $DNUM out/sc-$MODE-2.png
xdotool windowactivate --sync $MW; xdotool key alt+d; sleep 0.4; xdotool key s; S2=$(timeout 5 xdotool search --sync --onlyvisible --name '^Select$'|head -1)
echo "$MODE: logbook $(./sq.sh sc.flb 'select count(*) from Dives;'|tail -1) dives; Select reopened: ${S2:-NO}"; $XSESSION shot $DNUM out/sc-$MODE-3.png
[ -n "$S2" ] && { xdotool windowactivate --sync $S2; xdotool key alt+F4; }; sleep 0.5; xdotool windowactivate --sync $MW; xdotool key alt+l; sleep 0.4; xdotool key x; sleep 2; kill $FL 2>/dev/null
