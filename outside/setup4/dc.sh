#!/bin/bash
# dc.sh BIN TAG [dcsim options] : start dcsim model 17 with log/dump logs/TAG.*; prints pid
. /work/outside/p9-setup/env.sh; BIN=${1:-$BIN}; TAG=$2; shift 2
cd $W; $BIN/dcsim --model 17 --log logs/$TAG.log --dump logs/$TAG.dump "$@" > logs/dc-$TAG.out 2>&1 & echo $! > logs/dc-$TAG.pid
for i in $(seq 50); do [ -s logs/$TAG.dump ] || [ -n "$(ls irda 2>/dev/null)" ] && break; sleep 0.1; done
cat logs/dc-$TAG.pid
