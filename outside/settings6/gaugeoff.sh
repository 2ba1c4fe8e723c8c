#!/usr/bin/env bash
# gaugeoff.sh BIN MODEL: a computer read in gauge mode (set it first with gauge.sh), gauge Off in the window, Write;
# shots of the Warnings page after the switch and after the write; what was sent
BIN=${1:?bin}; M=${2:-16}
. /work/outside/p9-settings/lib.sh; cd $W
[ -n "$(SW)" ] && { closew; ans alt+n >/dev/null; }; sleep 4.2; opens
c 300 51; sleep 0.4; c 508 181; sleep 0.6; c 523 51; sleep 0.4; part gaugeoff-$M-switched 760x360+250+30
L=$(nlog); c $(wbtn) 21; sleep 1; waitidle; echo "== sent"; ./writes.py logs/s.log $L; okmsg v
c 523 51; sleep 0.4; part gaugeoff-$M-afterwrite 760x360+250+30; grep '^reg FF34=' logs/s.dump
