#!/bin/bash
# ldel.sh TAG Y : click the additional language at y=Y, Delete, Yes; wait until the tool is idle again
. /work/outside/p9-setup/env.sh; cd $W; TAG=$1
xdotool mousemove 560 $2 click 1; sleep 0.5; xdotool mousemove 820 506 click 1; sleep 1; xdotool key alt+y
sleep ${3:-8}
