#!/usr/bin/env bash
# defyes.sh BIN [metric|imperial] [close|write]: fresh dcsim model 17, open the settings, Reset to default settings (units),
# then either Close + Yes to the save question (close) or the Write button (write); prints the writes (2A = clock)
# and the device clock against the PC's, then reopens and saves the Clock page (shots/defyes-<mode>.png)
BIN=${1:?bin}; U=${2:-imperial}; MODE=${3:-close}
. /work/outside/p9-settings/lib.sh; cd $W
[ -n "$(SW)" ] && { closew; ans alt+n >/dev/null; }
[ -f logs/sim.pid ] && unsim; sleep 4.5; sim 17; opens
defbtn; d=$(dlg '^Reset to default settings$')
[ $U = imperial ] && xdotool mousemove --window $d 17 80 click 1 || xdotool mousemove --window $d 17 56 click 1; sleep 0.2
xdotool mousemove --window $d 292 106 click 1; sleep 0.8
tab 5; sleep 0.3; part defyes-$MODE-shown 500x240+260+60
L=$(nlog)
if [ $MODE = close ]; then closew; sleep 0.5; ans alt+y >/dev/null; else c 87 21; fi
sleep 1; waitidle; okmsg m >/dev/null
echo "== writes ($MODE)"; ./writes.py logs/s.log $L | grep ^W
c=$(dclock); off=$(python3 -c "import sys;b=bytes.fromhex(sys.argv[1].replace(' ',''));print(int.from_bytes(b,'little',signed=True))" "$(grep '^reg FF32=' logs/s.dump | cut -d= -f2)")
echo "device clock $(hs2utc $c) UTC-offset $off min -> device local $(hs2utc $((c + off*120)));  PC local $(date '+%F %T')"
[ -n "$(SW)" ] && { closew; ans alt+n >/dev/null; }; sleep 4.5; opens; tab 5; sleep 0.3; part defyes-$MODE 500x240+260+60; closew; ans alt+n >/dev/null
