#!/bin/bash
# lstart.sh BIN TAG ID [dcsim opts] : dcsim + ZenthraSetup on the Languages page
. /work/outside/p9-setup/env.sh; B=$1; TAG=$2; ID=$3; shift 3; cd $W
./dc.sh $B $TAG --id $ID "$@" >/dev/null
./zs.sh $B $TAG >/dev/null
xdotool mousemove 951 308 click 1
for i in $(seq 40); do sleep 0.5; grep -q '^FF FA FF 03' logs/$TAG.log 2>/dev/null && break; done; sleep 1.5
