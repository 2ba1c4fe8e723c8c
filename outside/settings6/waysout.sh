#!/usr/bin/env bash
# waysout.sh BIN MODEL : open/Escape-mid-read/open/Close/open/WM-close/open/Escape/open... then a final open must read whole
BIN=${1:?bin}; M=${2:-17}
. /work/outside/p9-settings/lib.sh; cd $W
[ -n "$(SW)" ] && closew; [ -f logs/sim.pid ] && unsim; sleep 1
sim $M
state() { echo "$1: win=$( [ -n "$(SW)" ] && xwininfo -id $(SW) | grep -c IsViewable) sim-conn=$(grep ^connections logs/s.dump) exch=$(grep ^exchanges logs/s.dump) others=$(wins | sort -u | grep -v 'Demo\|x1+\|284x\|Dive Computer Settings' | wc -l)"; }
for way in esc-midread close escape wmclose esc-midread2 close; do
  opensettings
  case $way in
    esc-midread*) for i in $(seq 40); do [ -n "$(SW)" ] && break; sleep 0.1; done; sleep 0.4; xdotool key Escape; sleep 0.5;;
    close) waitw; closew;;
    escape) waitw; xdotool windowactivate --sync $(SW); xdotool key Escape; sleep 1;;
    wmclose) waitw; xdotool windowactivate --sync $(SW); xdotool key alt+F4; sleep 1;;
  esac
  sleep 1; state $way; wins | sort -u | grep -v 'Demo\|x1+\|284x\|Dive Computer Settings'
  d=$(xdotool search --name '^(Fathomlog|Question|Warning)$' | head -1)
  sleep 4.2
done
opens; state final; sshot waysout-final
