#!/usr/bin/env bash
# gauge.sh BIN MODEL: read (gauge off), switch gauge On on the Dive settings page, untick two audible warnings
# (CNS O2, MB level reduced), Write; prints what was sent and shots of the warnings page before/after and after a reopen
BIN=${1:?bin}; M=${2:-16}
. /work/outside/p9-settings/lib.sh; cd $W
[ -n "$(SW)" ] && { closew; ans alt+n >/dev/null; }
[ -f logs/sim.pid ] && unsim 2>/dev/null; sleep 4.2; sim $M; opens; cp logs/s.dump logs/gauge-$M-0.dump
tab 2; c 292 181; sleep 0.5; tab 2; part gauge-$M-on 760x420+250+30      # gauge On: O2 page gone, Warnings is tab 2
c 940 205; c 940 357; part gauge-$M-edit 760x420+250+30
L=$(nlog); c $(wbtn) 21; sleep 1; waitidle; echo "== sent"; ./writes.py logs/s.log $L; okmsg v
tab 2; part gauge-$M-afterwrite 760x420+250+30
echo "== switch word before/after"; grep -h '^reg FF34=' logs/gauge-$M-0.dump logs/s.dump
closew; ans alt+n >/dev/null; sleep 4.2; opens; tab 2; part gauge-$M-reopen 760x420+250+30
