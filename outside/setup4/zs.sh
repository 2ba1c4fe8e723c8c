#!/bin/bash
# zs.sh BIN TAG : start ZenthraSetup, wait for its window, move it to 0,0; prints window id
. /work/outside/p9-setup/env.sh; BIN=${1:-$BIN}; TAG=${2:-zs}
cd $W; $BIN/ZenthraSetup > logs/zs-$TAG.out 2>&1 & echo $! > logs/zs.pid
w=$(xdotool search --sync --onlyvisible --name "^Zenthra setup$" | head -1)
sleep 0.5; xdotool windowmove $w 0 0; xdotool windowsize $w 978 600; sleep 0.5; echo $w
