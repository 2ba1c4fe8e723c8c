#!/bin/bash
# tmplrepro2.sh BINDIR : the Dive Template dialog driven by mouse (its Dive Number combo clicked, "7" typed, Tab),
# OK clicked, then Dives > Insert twice: are the inserted dives in the file?
B=${1:-/work/outside/bin}; W=${OUTSIDE:-/tmp/fathomlog-outside}/editor5/r-tr2
D=$(cd "$(dirname "$0")" && pwd); . $D/env.sh; fresh; start; . $D/env.sh
xdotool windowactivate --sync $M; xdotool key alt+d; sleep 0.5; xdotool key m; T=$(timeout 10 xdotool search --sync --name "^Dive Template" | head -1); sleep 0.8
eval $(xdotool getwindowgeometry --shell $T); echo "dialog at $X,$Y"
xdotool mousemove $((X+13)) $((Y+20)) click 1; sleep 0.3; xdotool mousemove $((X+165)) $((Y+75)) click 1; sleep 0.2; xdotool key ctrl+a; xdotool type 7; xdotool key Tab; sleep 0.3
timeout 10 import -window root $W/shots/t1.png; xdotool mousemove $((X+95)) $((Y+143)) click 1; sleep 1; echo "box: $(msgtext t)"; wins | grep -v "Selection\|1x1"
timeout 10 import -window root $W/shots/t2.png
for t in 1 2; do xdotool windowactivate --sync $M; xdotool key alt+d; sleep 0.6; xdotool key Down Return; sleep 1.5; echo "insert $t: box: $(msgtext i$t); dives in file: $(q 'select count(*) from Dives;')"; done
timeout 10 import -window root $W/shots/t3.png; wins | grep -v "Selection\|1x1"
stopfl; echo "after exit: dives in file: $(q 'select count(*) from Dives;') template $(q 'select Template from Fathomlog;')"
