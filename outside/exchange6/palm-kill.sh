#!/bin/bash
# palm-kill.sh BINDIR SECONDS [FILE ROW] : window import of a big Palm file (20000 dives, row 3) or Pelagrin file (row 1) killed after SECONDS
# (0 = not killed, timed); then the same import again: count, keys, numbers
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
S=${2:-5}; F=${3:-p/bigpalm.xml}; ROW=${4:-3}; R=p/pk; mkdir -p $R; L=$R/k$S-$ROW.flb; rm -f $L*; cp p/tmpl.flb $L
chk(){ q $L "select count(*) n, count(distinct DiveTimeCounter||'-'||quote(DiveComputerNumber)||'-'||Date||'-'||Immersion) keys, min(DiveNumber), max(DiveNumber), count(distinct DiveNumber) nums from Dives;"; }
gstart $W/$L; t0=$(date +%s); gimp $ROW $W/$F
if [ "$S" = 0 ]; then gbox 900 pk-t$ROW.png; echo "took $(( $(date +%s)-t0 ))s"; gbox 3 pk-t$ROW-2.png; gstop; chk; exit; fi
sleep $S; kill -9 $(cat $W/fl.pid); sleep 1
echo "after kill at ${S}s:"; ls $R | grep "k$S-$ROW"; chk
gstart $W/$L; gimp $ROW $W/$F; gbox 900 pk$S-$ROW-re.png; gbox 3 pk$S-$ROW-re2.png; gstop
echo "after the import again:"; chk
