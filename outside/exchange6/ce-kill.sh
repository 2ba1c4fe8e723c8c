#!/bin/bash
# ce-kill.sh BINDIR SECONDS : CE import of p/ce/big.asd (3000 entries) killed (SIGKILL) SECONDS after Import; then the same import again
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
S=${2:-5}; R=p/ce; L=$R/k$S.flb; cp p/tmpl.flb $L
gstart $W/$L; gimp 2 $W/$R/big.asd; sleep $S; kill -9 $(cat $W/fl.pid); sleep 1
chk(){ q $L "select count(*) n, count(distinct DiveTimeCounter||'-'||DiveComputerNumber) keys, min(DiveNumber), max(DiveNumber), count(distinct DiveNumber) nums, sum(Remarks is null or length(Remarks)=0) norem, sum(SiteIdx not in (select Idx from Site where instr(Text,'BigSite')>0)) nosite, (select count(*) from BuddyRelation) budrel from Dives;"; }
echo "after kill at ${S}s:"; chk; ls $R/ | grep "k$S" 
gstart $W/$L; gimp 2 $W/$R/big.asd; gbox 600 kill$S-re.png; gbox 3 kill$S-re2.png; gstop
echo "after re-import:"; chk
