#!/bin/bash
# marks.sh BINDIR [metric|imperial] [MARKS...] : the unset marks typed into every value field of the Conditions and Gas/Tank
# pages and the site, location and tank sheets of demo dive 8 (seeded with values), every field left by Tab, sheets OK,
# editor OK; the columns read back (a refused mark must keep the value; an accepted one must store "not set", never 0).
B=${1:-/work/outside/bin}; MODE=${2:-metric}; shift 2; MARKS=("$@"); [ ${#MARKS[@]} = 0 ] && MARKS=("" "---" "-" "+" "." "," " " "--" "-0")
W=${OUTSIDE:-/tmp/fathomlog-outside}/editor5/r-marks-$MODE
D=$(cd "$(dirname "$0")" && pwd); . $D/env.sh; fresh; mkdir -p "$HOME/Documents/My Logbooks"; start; stopfl
q "update Site set Latitude=17.3151234, Longitude=-87.5123456, Altitude=123.4, Depth=17.33, Text='Reef A' where Idx=1; update Location set Depth=21.7, Country='Belize', Province='Stann Creek', Text='Placencia' where Idx=1; update Water set Type=2, Text='Sea' where Idx=1; update Tank set Volume=11.1, NominalPressure=232.0 where Idx=1; update Dives set SiteIdx=1, Tank1Idx=1, AirTemperature=25.5, Visibility=12.5 where Idx=8;"
cp "$DB" $W/seed.flb
R(){ q "select 'dive', AirTemperature, Visibility, PStart, PEnd from Dives where Idx=8; select 'site',Latitude,Longitude,Altitude,Depth from Site where Idx=1; select 'loc',Depth from Location where Idx=1; select 'tank',Volume,NominalPressure from Tank where Idx=1;" | tr '\n' ' '; }
echo "seed: $(R)"
n=0
for mk in "${MARKS[@]}"; do n=$((n+1)); cp $W/seed.flb "$DB"; start; . $D/env.sh
  [ $MODE = imperial ] && { xdotool windowactivate --sync $M; xdotool key alt+o; sleep 0.5; xdotool key Return; timeout 10 xdotool search --sync --name "^Set Units" >/dev/null; sleep 0.5
    for p in "666 452" "748 452" "835 452" "666 545" "748 545" "835 545"; do xdotool mousemove $p click 1; sleep 0.2; done; xdotool mousemove 825 584 click 1; sleep 1.5; }
  msgs=""; f(){ if [ -z "$mk" ]; then c $1 $2; xdotool key ctrl+a BackSpace Tab; sleep 0.5; else fld $1 $2 "$mk"; fi; local m=$(msgtext $n-$3); [ "$m" != "(no message box)" ] && msgs="$msgs [$3: ${m#MSG: }]"; }
  edit; c 289 37; sleep 0.4; f 400 126 air; f 400 307 vis
  c 372 37; sleep 0.4; f 270 192 pstart; f 598 192 pend
  c 486 136; sleep 0.6; f 447 136 vol; f 447 164 nomp; c 610 332; sleep 0.6; m=$(msgtext $n-tok); [ "$m" != "(no message box)" ] && msgs="$msgs [tank OK: $m]"; es $n-gas
  c 134 37; c 710 133; sleep 0.6; f 248 161 lat; f 590 161 lon; f 248 189 alt; f 590 189 sdepth
  c 710 258; sleep 0.6; f 252 286 ldepth; es $n-loc; c 610 538; sleep 0.5; c 610 538; sleep 0.5
  c 632 588; sleep 1.2; m=$(msgtext $n-ok); [ "$m" != "(no message box)" ] && msgs="$msgs [OK: $m]"
  [ -n "$(xdotool search --name '^Edit dive' 2>/dev/null)" ] && { msgs="$msgs [editor still open]"; es $n-left; xdotool key Escape; sleep 1; }
  echo "[$mk] stored: $(R)"; echo "    msgs:$msgs" | cut -c1-900
  stopfl
done
