#!/bin/bash
# editor2.sh BINDIR : item 14 country combo (54 characters), on a fresh demo logbook in ./e2 (display :46)
B=${1:-${BIN:-build/debug/bin}}; W=$(cd "$(dirname "$0")" && pwd)/e2; rm -rf $W; mkdir -p $W/{home,cfg,data,cache,run,state}; chmod 700 $W/run
export HOME=$W/home XDG_CONFIG_HOME=$W/cfg XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/run XDG_STATE_HOME=$W/state DISPLAY=:46
DB="$HOME/Documents/My Logbooks/Demo.flb"
q(){ printf "PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\n%s\n" "$1" | sqlcipher "$DB" | grep -v '^ok$'; }
start(){ $B/Fathomlog -rms >/dev/null 2>&1 & P=$!; M=$(timeout 20 xdotool search --sync --name "Demo.flb - Fathomlog" | head -1); sleep 2; }
edit(){ xdotool windowactivate --sync $M; xdotool key alt+d; sleep 0.5; xdotool key Down Down Down Return
        E=$(timeout 10 xdotool search --sync --name "^Edit dive" | head -1); sleep 1
        eval $(xdotool getwindowgeometry --shell $E); OX=$((X-11)); OY=$((Y-33)); }
c(){ xdotool mousemove $(( $1+OX )) $(( $2+OY )) click 1; sleep 0.4; }
msg(){ for w in $(xdotool search --name '^Fathomlog$' 2>/dev/null); do xwininfo -id $w | grep -q IsViewable && echo $w; done | head -1; }
n=0; msgshot(){ local m=$(msg); n=$((n+1)); [ -z "$m" ] && { echo "(no message box)"; return; }; import -window $m $W/msg-$n.png; xdotool windowactivate --sync $m; xdotool key Return; sleep 0.5; echo "box, see msg-$n.png"; }
printf 'United Kingdom of Great Britain and Northern Ireland X' | xclip -selection clipboard >/dev/null 2>&1
start; edit; c 134 37; c 710 133; sleep 0.5; c 710 258; sleep 0.8; import -window root $W/c0.png; c 580 258; xdotool key ctrl+a ctrl+v Tab; sleep 0.7
import -window root $W/c1.png; echo " after paste+Tab: $(msgshot)"; import -window root $W/c2.png
