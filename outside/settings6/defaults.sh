#!/usr/bin/env bash
# defaults.sh BIN UNITS MODEL [dcsim options...] : defaults (metric|imperial) then Write; prints writes, messages, dump regs
BIN=${1:?bin}; U=$2; M=$3; shift 3
. /work/outside/p9-settings/lib.sh; cd $W
[ -n "$(SW)" ] && closew; [ -f logs/sim.pid ] && unsim; sleep 1
sim $M "$@"; opens
[ -z "$(SW)" ] && { echo "no window"; exit 1; }
cp logs/s.dump logs/def$M-$U-before.dump
defbtn; d=$(dlg '^Reset to default settings$')
if [ -z "$d" ]; then echo "no defaults dialog"; wins | sort -u; else
  [ $U = imperial ] && { xdotool mousemove --window $d 17 80 click 1; sleep 0.3; }
  xdotool mousemove --window $d 292 106 click 1; sleep 0.8
fi
wins | sort -u | grep -v 'Demo\|x1+\|Dive Computer Settings\|284x'
sshot def$M-$U
L=$(nlog); c $(wbtn) 21; sleep 1; waitidle
echo "== writes"; ./writes.py logs/s.log $L
echo "== windows after write"; wins | sort -u | grep -v 'Demo\|x1+\|284x'
cp logs/s.dump logs/def$M-$U-after.dump
diff <(grep '^reg\|^owner\|^emerg' logs/def$M-$U-before.dump) <(grep '^reg\|^owner\|^emerg' logs/def$M-$U-after.dump)
