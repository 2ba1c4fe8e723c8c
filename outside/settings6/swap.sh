#!/usr/bin/env bash
# swap.sh BIN M1 M2 [edit]: open settings on model M1, swap dcsim to M2 (same rendezvous) under the open window, then Write
BIN=${1:?bin}; M1=$2; M2=$3
. /work/outside/p9-settings/lib.sh; cd $W
[ -n "$(SW)" ] && { closew; ans alt+n >/dev/null; }
[ -f logs/sim.pid ] && unsim 2>/dev/null; sleep 4.5
sim $M1; opens; cp logs/s.log logs/swap-a.log; cp logs/s.dump logs/swap-a.dump
[ -n "$4" ] && { c 585 85; k Up; k Tab; }   # one step up on tank-1 O2 (O2 page)
unsim; sim $M2; cp logs/s.dump logs/swap-b0.dump
sleep 0.5; L=$(nlog); c $(wbtn) 21; sleep 1; waitidle
echo "== M2 requests after write click"; ./writes.py logs/s.log $L
echo "== windows"; wins | sort -u | grep -v 'Demo\|x1+\|284x'
okmsg swap
diff <(grep '^reg\|^owner\|^emerg\|^clock' logs/swap-b0.dump) <(grep '^reg\|^owner\|^emerg\|^clock' logs/s.dump)
