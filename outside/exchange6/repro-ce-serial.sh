#!/bin/bash
# repro-ce-serial.sh BINDIR : CE export of two dives that share computer serial and time counter but not the model
# (a logbook the program's own CE import makes). Display :82 must run (/work/shared/tools/xsession start 62).
# Needs p/dl.flb (16 downloaded dives, 8 models; copy of /work/outside/p5-exchange/p/dl.flb or exchange4/dl.sh).
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/rs; rm -rf $R; mkdir -p $R
cp p/dl.flb $R/s.flb
# the two type-19 dives (serial 7719) get serial 7718 and the counters of the two type-18 dives of serial 7718
q $R/s.flb "update Dives set DiveComputerNumber=7718, DiveTimeCounter=1604318400 where Idx=9; update Dives set DiveComputerNumber=7718, DiveTimeCounter=1604332800 where Idx=10;" >/dev/null
q $R/s.flb "select DiveNumber, DiveComputerType, DiveComputerNumber, DiveTimeCounter, MaxDepth from Dives where DiveComputerNumber=7718;"
gstop; gstart $W/$R/s.flb; gselall; gexp 1 $W/$R/o.asd; gbox 60 rs-msg.png; gbox 3 rs-msg2.png; gstop
echo "entries in archive: $($B/asdlist $R/o.asd | grep -c ' counter ')  (message: rs-msg.png)"
$B/asdlist $R/o.asd | grep "number 7718"
# and the null-counter shape: mkbigbook dives have no DiveTimeCounter
$B/mkbigbook p/tmpl.flb $R/nb.flb 50 >/dev/null
gstart $W/$R/nb.flb; gselall; gexp 1 $W/$R/nb.asd; gbox 60 rs-msg3.png; gbox 3 rs-msg4.png; gstop
echo "null counters: entries in archive: $($B/asdlist $R/nb.asd | grep -c ' counter ')  (message: rs-msg3.png)"
