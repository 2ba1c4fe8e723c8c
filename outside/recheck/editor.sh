#!/bin/bash
# editor.sh BINDIR : item 14 on a fresh demo logbook in ./e (display :46 must run)
B=${1:-${BIN:-build/debug/bin}}; W=$(cd "$(dirname "$0")" && pwd)/e; DNUM=46
. "$(cd "$(dirname "$0")" && pwd)/../editor3/lib.sh"
msgtext(){ local m=$(msg); [ -z "$m" ] && { echo "(no message box)"; return; }; xdotool windowactivate --sync $m; sleep 0.3; echo -n | xclip -selection clipboard >/dev/null 2>&1; xdotool key ctrl+c; sleep 0.3; echo "MSG: $(xclip -o -selection clipboard | tr '\n' ' ')"; import -window $m $W/msg-$1.png; xdotool key Return; sleep 0.5; }
start
echo "== a: site altitude -430"
edit; c 134 37; c 710 133; sleep 0.5; c 248 189; xdotool key ctrl+a; xdotool type -- "-430"; xdotool key Tab; sleep 0.7
import -window root -crop 780x640+$OX+$OY $W/a-altitude.png; echo " after -430 + Tab: $(msgtext a)"
c 610 538; sleep 0.7; echo " after sheet OK: $(msgtext a2)"; import -window root $W/a-after.png
c 632 588; sleep 1.5; echo " after editor OK: $(msgtext a3)"; echo " stored Site.Altitude: $(q 'select Altitude from Site where Idx=1;')"
for w in $(xdotool search --name '^Edit dive'); do xdotool windowactivate --sync $w; xdotool key Escape; sleep 0.5; done; sleep 0.5; msgtext a4 >/dev/null
echo "== c: 54-character country"
printf 'United Kingdom of Great Britain and Northern Ireland X' | xclip -selection clipboard >/dev/null 2>&1
edit; c 134 37; c 710 133; sleep 0.5; c 710 258; sleep 0.5; c 580 258; xdotool key ctrl+a ctrl+v Tab; sleep 0.7
import -window root $W/c-country.png; echo " after paste+Tab: $(msgtext c)"; c 610 538; sleep 0.5; echo " OK1: $(msgtext c2)"; c 610 538; sleep 0.5; echo " OK2: $(msgtext c3)"; c 632 588; sleep 1.5; echo " OK3: $(msgtext c4)"
echo " stored Location.Country: $(q 'select Country||" ("||length(Country)||")" from Location;')"
kill $P; sleep 1
echo "== d: OK on an undated dive"
q "insert into Dives(Idx,DiveNumber,Date,Immersion,DiveTime,MaxDepth,SiteIdx,SuitIdx,WeatherIdx,SurfaceIdx,UnderwaterIdx,Tank1Idx,Tank2Idx,Tank3Idx,MinWaterTemperature,MaxWaterTemperature,AirTemperature,O2Fraction) select 9,9,NULL,NULL,30/1440.0,18.0,SiteIdx,SuitIdx,WeatherIdx,SurfaceIdx,UnderwaterIdx,Tank1Idx,Tank2Idx,Tank3Idx,-199,-199,-199,21 from Dives where Idx=8;"
echo " numbers before: $(q 'select group_concat(Idx||":"||DiveNumber," ") from Dives;')"
start; edit; echo " editor: $(xdotool getwindowname $E)"; c 632 588; sleep 1.5; echo " message on OK: $(msgtext d)"
echo " numbers after : $(q 'select group_concat(Idx||":"||DiveNumber," ") from Dives;')"
kill $P
