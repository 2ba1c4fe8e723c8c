#!/bin/bash
# flb-kill.sh BINDIR SECONDS : logbook export (all 3000 dives of p/ce/full.flb) into a new file killed after SECONDS; then exported again
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
S=${2:-5}; R=p/fk; mkdir -p $R; rm -f $R/t$S.flb*; cp p/ce/full.flb $R/src$S.flb
gstart $W/$R/src$S.flb; gselall; t0=$(date +%s.%N); gexp 0 $W/$R/t$S.flb; sleep $S; kill -9 $(cat $W/fl.pid); sleep 1
L=$R/t$S.flb
chk(){ q $L "select count(*) n, count(distinct DiveTimeCounter||'-'||DiveComputerNumber) keys, min(DiveNumber), max(DiveNumber), count(distinct DiveNumber) nums, sum(Remarks is null or length(Remarks)=0) norem, (select count(*) from BuddyRelation) budrel from Dives;"; }
echo "after kill at ${S}s:"; ls -la $R | grep "t$S"; chk
gstart $W/$R/src$S.flb; gselall; gexp 0 $W/$R/t$S.flb; gbox 600 fk$S-re.png; gbox 3 fk$S-re2.png; gstop
echo "after export again:"; chk
