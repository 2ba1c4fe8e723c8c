#!/bin/bash
# editor.sh BINDIR : item 14 on a fresh demo logbook in ./e (display :46 must run)
B=${1:-${BIN:-build/debug/bin}}; W=$(cd "$(dirname "$0")" && pwd)/e; rm -rf $W; mkdir -p $W/{home,cfg,data,cache,run,state}; chmod 700 $W/run
export HOME=$W/home XDG_CONFIG_HOME=$W/cfg XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/run XDG_STATE_HOME=$W/state DISPLAY=:46
DB="$HOME/Documents/My Logbooks/Demo.flb"
q(){ printf "PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\n%s\n" "$1" | sqlcipher "$DB" | grep -v '^ok$'; }
start(){ $B/Fathomlog -rms >/dev/null 2>&1 & P=$!; M=$(timeout 20 xdotool search --sync --name "Demo.flb - Fathomlog" | head -1); sleep 2; }
edit(){ xdotool windowactivate --sync $M; xdotool key alt+d; sleep 0.5; xdotool key Down Down Down Return
        E=$(timeout 10 xdotool search --sync --name "^Edit dive" | head -1); sleep 1
        eval $(xdotool getwindowgeometry --shell $E); OX=$((X-11)); OY=$((Y-33)); }
c(){ xdotool mousemove $(( $1+OX )) $(( $2+OY )) click 1; sleep 0.4; }
msg(){ for w in $(xdotool search --name '^Fathomlog$' 2>/dev/null); do xwininfo -id $w | grep -q IsViewable && echo $w; done | head -1; }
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
