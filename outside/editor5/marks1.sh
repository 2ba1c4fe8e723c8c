#!/bin/bash
# marks1.sh BINDIR MODE MARK : like marks.sh but one field per program start (a refusal keeps the focus in its field)
B=${1:-/work/outside/bin}; MODE=${2:-metric}; mk="$3"; W=${OUTSIDE:-/tmp/fathomlog-outside}/editor5/r-marks1-$MODE
D=$(cd "$(dirname "$0")" && pwd); . $D/env.sh; fresh; mkdir -p "$HOME/Documents/My Logbooks"; start; stopfl
q "update Site set Latitude=17.3151234, Longitude=-87.5123456, Altitude=123.4, Depth=17.33, Text='Reef A' where Idx=1; update Location set Depth=21.7, Country='Belize', Province='Stann Creek', Text='Placencia' where Idx=1; update Water set Type=2, Text='Sea' where Idx=1; update Tank set Volume=11.1, NominalPressure=232.0 where Idx=1; update Dives set SiteIdx=1, Tank1Idx=1, AirTemperature=25.5, Visibility=12.5 where Idx=8;"
cp "$DB" $W/seed.flb
R(){ q "select 'dive', AirTemperature, Visibility, PStart, PEnd from Dives where Idx=8; select 'site',Latitude,Longitude,Altitude,Depth from Site where Idx=1; select 'loc',Depth from Location where Idx=1; select 'tank',Volume,NominalPressure from Tank where Idx=1;" | tr '\n' ' '; }
n=0
one(){ n=$((n+1)); cp $W/seed.flb "$DB"; start; . $D/env.sh
  [ $MODE = imperial ] && { xdotool windowactivate --sync $M; xdotool key alt+o; sleep 0.5; xdotool key Return; timeout 10 xdotool search --sync --name "^Set Units" >/dev/null; sleep 0.5
    for p in "666 452" "748 452" "835 452" "666 545" "748 545" "835 545"; do xdotool mousemove $p click 1; sleep 0.2; done; xdotool mousemove 825 584 click 1; sleep 1.5; }
  edit; msgs=""
  case $1 in
   air) c 289 37; sleep 0.4; fld 400 126 "$mk";; vis) c 289 37; sleep 0.4; fld 400 307 "$mk";;
   pstart) c 372 37; sleep 0.4; fld 270 192 "$mk";; pend) c 372 37; sleep 0.4; fld 598 192 "$mk";;
   vol|nomp) c 372 37; sleep 0.4; c 486 136; sleep 0.6; [ $1 = vol ] && fld 447 136 "$mk" || fld 447 164 "$mk";;
   lat|lon|alt|sdepth) c 134 37; c 710 133; sleep 0.6; case $1 in lat) fld 248 161 "$mk";; lon) fld 590 161 "$mk";; alt) fld 248 189 "$mk";; sdepth) fld 590 189 "$mk";; esac;;
   ldepth) c 134 37; c 710 133; sleep 0.6; c 710 258; sleep 0.6; fld 252 286 "$mk";;
  esac
  m=$(msgtext $n-f); [ "$m" != "(no message box)" ] && msgs="$msgs [Tab: ${m#MSG: }]"
  case $1 in vol|nomp) c 610 332; sleep 0.6;; lat|lon|alt|sdepth) c 610 538; sleep 0.6;; ldepth) c 610 538; sleep 0.5; c 610 538; sleep 0.5;; esac
  m=$(msgtext $n-s); [ "$m" != "(no message box)" ] && msgs="$msgs [sheet OK: ${m#MSG: }]"
  c 632 588; sleep 1.2; m=$(msgtext $n-ok); [ "$m" != "(no message box)" ] && msgs="$msgs [OK: ${m#MSG: }]"
  [ -n "$(xdotool search --name '^Edit dive' 2>/dev/null)" ] && { msgs="$msgs [editor still open: Cancel]"; es $n-left; c 718 588; sleep 1; m=$(msgtext $n-c); msgs="$msgs $m"; }
  printf '%-7s [%s] %s\n      %s\n' $1 "$mk" "$(R)" "$msgs"; stopfl; }
echo "seed:         $(R)"
for fl in ${FIELDS:-air vis pstart pend vol nomp lat lon alt sdepth ldepth}; do one $fl; done
