#!/bin/bash
# conv.sh BINDIR : a hand-entered dive given values typed in imperial (ft, psi, F, cft), read back; then OK without
# edits (every page visited, fields left by Tab) in imperial, metric, imperial: the logbook must not change.
B=${1:-/work/outside/bin}; W=${OUTSIDE:-/tmp/fathomlog-outside}/editor5/r-conv
D=$(cd "$(dirname "$0")" && pwd); . $D/env.sh; fresh; start; . $D/env.sh; . $D/units.sh
insert; setunits imperial
edit; fld 233 237 "60"; fld 233 265 "68"; fld 233 293 "55"; fld 615 153 "100"; echo "log: $(msgtext a)"
c 289 37; sleep 0.4; fld 400 126 "77"; fld 400 307 "50"; echo "cond: $(msgtext b)"
c 372 37; sleep 0.4; fld 270 192 "3000"; fld 598 192 "1330"; echo "gas: $(msgtext c)"
c 486 136; sleep 0.6; es sheet; fld 447 136 "80"; c 610 332; sleep 1; echo "sheet: $(msgtext d)"; es gas-typed
c 632 588; sleep 1.5; echo "OK: $(msgtext e)"
qh "select MaxDepth,MaxWaterTemperature,MinWaterTemperature,DepthLimit,AirTemperature,Visibility,PStart,PEnd,Tank1Idx from Dives where Idx=9; select * from Tank where Idx=(select Tank1Idx from Dives where Idx=9);"
dumpdb d0; n=0
for u in imperial imperial metric metric imperial; do
  [ $n -gt 0 ] && [ $u != $prev ] && setunits $u; prev=$u; n=$((n+1))
  edit; touchall $n; c 632 588; sleep 1.2; echo "OK$n ($u): $(msgtext ok$n)"; dumpdb d$n
  diff $W/d$((n-1)).sql $W/d$n.sql > $W/diff$n.txt && echo "  cycle $n: logbook unchanged" || { echo "  cycle $n: CHANGED"; cut -c1-600 $W/diff$n.txt; }
done
stopfl
