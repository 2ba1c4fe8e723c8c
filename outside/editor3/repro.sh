#!/bin/bash
# repro.sh BINDIR : third-pass editor findings, on a fresh demo logbook in ./r (display :44 must run:
#   ${XSESSION:-xsession} start 44).
# F1 site altitude below sea level (-430) stored but shown "---"; F2 country combos cut a long
# text to 50 characters silently; F3 OK on a dive without a date renumbers every dive.
B=${1:-${BIN:-build/debug/bin}}; W=$(cd "$(dirname "$0")" && pwd)/r; DNUM=44
. "$(cd "$(dirname "$0")" && pwd)/lib.sh"
start
# F1: Dive Site > "..." > Altitude -430, Tab; shot; sheet OK; editor OK
edit; c 134 37; c 710 133; sleep 0.5; c 248 189; xdotool key ctrl+a; xdotool type -- "-430"; xdotool key Tab; sleep 0.5
import -window root -crop 780x640+$OX+$OY $W/f1-altitude.png; echo "F1 message box after -430: $(msg)"
c 610 538; c 632 588; sleep 1.5; echo "F1 stored Site.Altitude: $(q 'select Altitude from Site where Idx=1;')  (the field showed: see f1-altitude.png)"
# F2: Dive Site > "..." > location "..." > paste 54 characters into Country, Tab; OK OK OK
printf 'United Kingdom of Great Britain and Northern Ireland X' | xclip -l 1 -selection clipboard >/dev/null 2>&1
edit; c 134 37; c 710 133; sleep 0.5; c 710 258; sleep 0.5; c 580 258; xdotool key ctrl+a ctrl+v Tab; sleep 0.5
echo "F2 message box after 54-character country: $(msg)"; c 610 538; c 610 538; c 632 588; sleep 1.5
echo "F2 stored Location.Country: $(q 'select Country||" ("||length(Country)||")" from Location where Idx=1;')"
kill $P; sleep 1
# F3: a dive without a date (Date and Immersion empty), numbered 9 after the 8 demo dives; open it, OK
q "insert into Dives(Idx,DiveNumber,Date,Immersion,DiveTime,MaxDepth,SiteIdx,SuitIdx,WeatherIdx,SurfaceIdx,UnderwaterIdx,Tank1Idx,Tank2Idx,Tank3Idx,MinWaterTemperature,MaxWaterTemperature,AirTemperature,O2Fraction) select 9,9,NULL,NULL,30/1440.0,18.0,SiteIdx,SuitIdx,WeatherIdx,SurfaceIdx,UnderwaterIdx,Tank1Idx,Tank2Idx,Tank3Idx,-199,-199,-199,21 from Dives where Idx=8;"
echo "F3 numbers before: $(q 'select group_concat(Idx||":"||DiveNumber," ") from Dives;')"
start; edit; echo "F3 editor: $(xdotool getwindowname $E)"; c 632 588; sleep 1.5; echo "F3 message box on OK: $(msg)"
echo "F3 numbers after : $(q 'select group_concat(Idx||":"||DiveNumber," ") from Dives;')"
kill $P
