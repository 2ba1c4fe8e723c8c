#!/bin/bash
# start-zs.sh BIN TAG : start ZenthraSetup, wait for its window, move it to 0,0; prints window id
. ${OUTSIDE:-/tmp/fathomlog-outside}/setup/env.sh
BIN=${1:-${BIN:-build/debug/bin}}; TAG=${2:-zs}
cd $W
$BIN/ZenthraSetup > logs/$TAG.out 2>&1 & echo $! > logs/zs.pid
for i in $(seq 100); do w=$(xdotool search --onlyvisible --name "^Zenthra setup$" 2>/dev/null | head -1); [ -n "$w" ] && break; sleep 0.1; done
sleep 0.5; xdotool windowmove $w 0 0; sleep 0.3; echo $w
