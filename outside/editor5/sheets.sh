#!/bin/bash
# sheets.sh BINDIR [metric|imperial] : site, location/water and tank edit sheets opened, every field clicked and left
# by Tab, sheet OK, editor OK, three times; the logbook must not change (site with lat/long of 7 decimals, depths of 2).
B=${1:-/work/outside/bin}; MODE=${2:-metric}; W=${OUTSIDE:-/tmp/fathomlog-outside}/editor5/r-sheets-$MODE
D=$(cd "$(dirname "$0")" && pwd); . $D/env.sh; fresh; mkdir -p "$HOME/Documents/My Logbooks"; start; stopfl
q "update Site set Latitude=17.3151234, Longitude=-87.5123456, Altitude=123.4, Depth=17.33, Text='Reef A' where Idx=1; update Location set Depth=21.7, Country='Belize', Province='Stann Creek', Text='Placencia' where Idx=1; update Water set Type=2, Text='Sea' where Idx=1; update Tank set Volume=11.1, NominalPressure=232.0 where Idx=1; update Dives set SiteIdx=1, Tank1Idx=1;"
start; . $D/env.sh; . $D/units.sh
[ $MODE = imperial ] && { xdotool windowactivate --sync $M; xdotool key alt+o; sleep 0.5; xdotool key Return; timeout 10 xdotool search --sync --name "^Set Units" >/dev/null; sleep 0.5
  for p in "666 452" "748 452" "835 452" "666 545" "748 545" "835 545"; do xdotool mousemove $p click 1; sleep 0.2; done; xdotool mousemove 825 584 click 1; sleep 1.5; }
dumpdb d0
for n in 1 2 3; do
  edit; c 134 37; c 710 133; sleep 0.6; es s1-$n; for xy in "248 161" "590 161" "248 189" "590 189"; do c $xy; xdotool key Tab; sleep 0.2; done; echo -n "site: $(msgtext s$n) "
  c 710 258; sleep 0.6; es s2-$n; for xy in "252 258" "580 258" "252 286"; do c $xy; xdotool key Tab; sleep 0.2; done; echo -n "loc: $(msgtext l$n) "
  c 610 538; sleep 0.5; c 610 538; sleep 0.5; echo -n "sheets OK: $(msgtext o$n) "
  c 372 37; sleep 0.4; c 486 136; sleep 0.6; es t-$n; for xy in "447 136" "447 164"; do c $xy; xdotool key Tab; sleep 0.2; done; c 610 332; sleep 0.6; echo -n "tank: $(msgtext t$n) "
  c 632 588; sleep 1.2; echo "OK$n: $(msgtext ok$n)"; dumpdb d$n
  diff $W/d$((n-1)).sql $W/d$n.sql > $W/diff$n.txt && echo "  cycle $n: logbook unchanged" || { echo "  cycle $n: CHANGED"; cut -c1-300 $W/diff$n.txt; }
done
stopfl
