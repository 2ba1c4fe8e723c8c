#!/usr/bin/env bash
# exitwrite.sh BIN [DELAY]: model 17, new owner text, Write, then the main window's close (alt+F4) DELAY s later;
# reports the windows, whether the program ended, and the owner blocks the computer holds
BIN=${1:?bin}; D=${2:-1}
. /work/outside/p9-settings/lib.sh; cd $W
[ -f logs/fl.pid ] && kill -0 $(cat logs/fl.pid) 2>/dev/null || startfl
[ -n "$(SW)" ] && { closew; ans alt+n >/dev/null; }
[ -f logs/sim.pid ] && unsim 2>/dev/null; sleep 4.2; sim 17; opens
tab 7; sleep 0.5
c 410 330; k ctrl+a; t "Exit Test Owner"; k Return; t "Line two 0123456789"; c 700 330; k ctrl+a; t "Exit Test Emerg"; k Return; t "Line B"; c 410 330
L=$(nlog); c 87 21; sleep $D
M=$(MW); xdotool windowactivate $M; sleep 0.2; xdotool key --window $M alt+F4; sleep 0.5
echo "== windows 0.5 s after exit"; wins | sort -u | grep -v 'x1+\|Demo' 
for i in $(seq 40); do kill -0 $(cat logs/fl.pid) 2>/dev/null || break; sleep 0.5; done
kill -0 $(cat logs/fl.pid) 2>/dev/null && { echo "program still running"; wins | sort -u | grep -v 'x1+'; shot exitw; } || echo "program ended"
./writes.py logs/s.log $L | grep -c 'FF D[67]' | sed 's/^/text blocks sent: /'
grep -E '^(owner|emergency) [01]=' logs/s.dump | python3 -c "
import sys
for l in sys.stdin:
  k,v=l.strip().split('=');b=bytes(int(x,16) for x in v.split()); print(k, b.split(b'\0')[0])"
