#!/bin/bash
# start.sh BIN TAG ID [dcsim opts] : dcsim + ZenthraSetup on the Pictures page, folder list in ~/Pictures/cur
. /work/outside/p9-setup/env.sh; B=$1; TAG=$2; ID=$3; shift 3; cd $W
./dc.sh $B $TAG --id $ID "$@" >/dev/null
./zs.sh $B $TAG >/dev/null
xdotool mousemove 951 188 click 1
for i in $(seq 40); do sleep 0.5; grep -q "Zenthra pictures\|pictures" /dev/null; [ "$(grep -c '^FF C2' logs/$TAG.log 2>/dev/null)" -ge 2 ] && break; done; sleep 1
xdotool mousemove 80 421 click --repeat 2 --delay 80 1; sleep 0.8
