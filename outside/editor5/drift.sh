#!/bin/bash
# drift.sh BINDIR [imperial] : open the editor on dive 8 (and on a hand-entered dive 9), visit every page,
# click into the editable fields and leave by Tab, OK, N times; the whole logbook dumped and compared after each.
B=${1:-/work/outside/bin}; MODE=${2:-metric}; W=${OUTSIDE:-/tmp/fathomlog-outside}/editor5/r-drift-$MODE
D=$(cd "$(dirname "$0")" && pwd); . $D/env.sh; fresh; start; . $D/env.sh
dumpdb(){ q ".dump" > $W/$1.sql; }
if [ "$MODE" = imperial ]; then
  xdotool windowactivate --sync $M; xdotool key alt+o; sleep 0.5; xdotool key Return; timeout 10 xdotool search --sync --name "^Set Units" >/dev/null; sleep 0.5
  for p in "666 452" "748 452" "834 452"; do xdotool mousemove $p click 1; sleep 0.2; done; xdotool mousemove 825 584 click 1; sleep 1.5
fi
dumpdb d0
touchall(){ # every page; in the tagged/editable fields a click and Tab
  c 233 69; for k in $(seq 22); do xdotool key Tab; sleep 0.1; done; echo -n "L:$(msgtext l$1) "
  c 134 37; sleep 0.4; c 210 37; sleep 0.4
  c 289 37; sleep 0.4; for y in 126 251 279 307; do c 400 $y; xdotool key Tab; sleep 0.2; done; echo -n "C:$(msgtext c$1) "
  c 372 37; sleep 0.4; for xy in "270 192" "598 192"; do c $xy; xdotool key Tab; sleep 0.2; done; echo -n "G:$(msgtext g$1) "; es gas$1
  c 120 69; sleep 0.3; c 372 37; sleep 0.3; c 182 69; sleep 0.3; c 58 69 ; sleep 0.3
  c 439 37; sleep 0.4; c 505 37; sleep 0.4; c 570 37; sleep 0.4; c 620 37; sleep 0.4; c 674 37; sleep 0.4; c 729 37; sleep 0.4; c 223 72; sleep 0.4; c 58 37; sleep 0.4; }
for i in 1 2 3; do edit; touchall $i; c 632 588; sleep 1.2; echo "OK$i: $(msgtext ok$i)"; dumpdb d$i; diff $W/d$((i-1)).sql $W/d$i.sql > $W/diff$i.txt && echo "  cycle $i: logbook unchanged" || { echo "  cycle $i: CHANGED"; cat $W/diff$i.txt | cut -c1-400; }; done
stopfl
