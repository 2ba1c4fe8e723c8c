#!/bin/bash
# editor2.sh BINDIR : item 14 country combo (54 characters), on a fresh demo logbook in ./e2 (display :46)
B=${1:-${BIN:-build/debug/bin}}; W=$(cd "$(dirname "$0")" && pwd)/e2; DNUM=46
. "$(cd "$(dirname "$0")" && pwd)/../editor3/lib.sh"
n=0; msgshot(){ local m=$(msg); n=$((n+1)); [ -z "$m" ] && { echo "(no message box)"; return; }; import -window $m $W/msg-$n.png; xdotool windowactivate --sync $m; xdotool key Return; sleep 0.5; echo "box, see msg-$n.png"; }
printf 'United Kingdom of Great Britain and Northern Ireland X' | xclip -selection clipboard >/dev/null 2>&1
start; edit; c 134 37; c 710 133; sleep 0.5; c 710 258; sleep 0.8; import -window root $W/c0.png; c 580 258; xdotool key ctrl+a ctrl+v Tab; sleep 0.7
import -window root $W/c1.png; echo " after paste+Tab: $(msgshot)"; import -window root $W/c2.png
