#!/bin/bash
# fwimp.sh FILE TAG : Software page shown; Import firmware, type FILE, Return; screenshot shots/fw-TAG.png; dismiss a box
. /work/outside/p9-setup/env.sh; cd $W
xdotool mousemove 224 85 click 1; xdotool search --sync --onlyvisible --name "^Open firmware" >/dev/null; sleep 0.5
xdotool key ctrl+a; xdotool type --delay 3 "$1"; xdotool key Return; sleep 1.2
./shot.sh fw-$2 1000x620+0+0
if xdotool search --onlyvisible --name "^Zenthra setup$" | wc -l | grep -qv '^1$'; then xdotool key Return; sleep 0.5; fi
