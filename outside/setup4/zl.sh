#!/bin/bash
# zl.sh BIN TAG : ZenthraSetup started (dcsim TAG already running), Languages page, waits for the language directory read
. /work/outside/p9-setup/env.sh; B=$1; TAG=$2; cd $W
n0=$(grep -c '^FF FA FF 03' logs/$TAG.log 2>/dev/null); n0=${n0:-0}
./zs.sh $B $TAG >/dev/null
xdotool mousemove 951 308 click 1
for i in $(seq 40); do sleep 0.5; [ "$(grep -c '^FF FA FF 03' logs/$TAG.log 2>/dev/null)" -gt "$n0" ] 2>/dev/null && break; done; sleep 1.5
