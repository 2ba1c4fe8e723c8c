#!/usr/bin/env bash
# retryclock.sh BIN [WAIT]: model 17 that ignores writes; open, wait WAIT s, edit dive-time limit, Write,
# OK the verify message, Write again; print clock writes against the computer's clock
BIN=${1:?bin}; WAIT=${2:-30}
. /work/outside/p9-settings/lib.sh; cd $W
[ -n "$(SW)" ] && { closew; ans alt+n >/dev/null; }
unsim 2>/dev/null; sleep 4; sim 17 --ignore-writes; opens; [ -z "$(SW)" ] && { sleep 3; opens; }
echo "opened; computer clock $(hs2utc $(dclock))"; sleep $WAIT
c 642 51; c 585 85; xdotool key Up; k Tab; L=$(nlog); c 87 21
for i in $(seq 40); do sleep 1; [ $(xwininfo -root -tree | grep -c '"Fathomlog": ("Fathomlog"') -gt 1 ] && break; done
okmsg verify; echo "write 1:"; ./writes.py logs/s.log $L | grep ^W
L=$(nlog); c 87 21; sleep 1; for i in $(seq 40); do sleep 1; [ $(xwininfo -root -tree | grep -c '"Fathomlog": ("Fathomlog"') -gt 1 ] && break; done
echo "write 2 (retry) at computer clock $(hs2utc $(dclock)):"; ./writes.py logs/s.log $L | grep ^W
for v in $(./writes.py logs/s.log $L | awk '$2=="2A"{print "0x"$6$5$4$3}'); do echo "  clock sent: $(hs2utc $((v)))"; done
okmsg verify2
