#!/bin/bash
# vdw.sh BINDIR : free-gas volume typed on the tank edit sheet with "Show as Capacity" (+/- van der Waals),
# shown back and stored water volume ($OUTSIDE/editor4/r-vdw)
B=${1:-${BIN:-build/debug/bin}}; W=${OUTSIDE:-/tmp/fathomlog-outside}/editor5/r-vdw
. $(dirname "$0")/env.sh; fresh; start; . $(dirname "$0")/env.sh
size(){ import -window root -crop 600x24+$((OX+50))+$((OY+152)) $W/shots/$1.png; }
edit; c 372 37; sleep 0.5; c 255 247; sleep 0.8          # Show as Capacity
for v in 2400 3000; do for vdw in off on; do
  [ $vdw = on ] && { c 328 247; sleep 0.8; }
  c 486 136; sleep 0.6; fld 447 136 "$v"; import -window root -crop 600x24+$((OX+50))+$((OY+124)) $W/shots/sheet-$v-$vdw.png; c 610 332; sleep 1; size size-$v-$vdw
  echo "typed $v l (vdW $vdw): box: $(msgtext m$v$vdw)  sheet: sheet-$v-$vdw.png  size field: size-$v-$vdw.png"
  [ $vdw = on ] && { c 328 247; sleep 0.8; }
done; done
c 632 588; sleep 1.2; echo "stored: $(q 'select Volume,NominalPressure from Tank where Idx=1;')"
stopfl
