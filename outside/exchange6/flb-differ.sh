#!/bin/bash
# flb-differ.sh BINDIR : logbook import of a copy whose known dives differ (date +1 h, remark, buddy relation only, site only, marker only)
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/df; rm -rf $R; mkdir -p $R; cp p/dl.flb $R/src.flb; cp p/dl.flb $R/dst.flb
q $R/src.flb "update Dives set Immersion=Immersion+1.0/24 where DiveNumber=1;
update Dives set Remarks='changed remark' where DiveNumber=2;
insert into Buddy(Idx,Text) values(1,'OnlyBuddy'); insert into BuddyRelation values((select Idx from Dives where DiveNumber=3),1);
insert into Site values(2,'OnlySite',1,1,1,1,null,null,null,null,null,null); update Dives set SiteIdx=2 where DiveNumber=4;
update Dives set Weight=9.5 where DiveNumber=5;" >/dev/null
gstart $W/$R/dst.flb; gimp 0 $W/$R/src.flb; gbox 60 df-1.png; gbox 3 df-2.png; gbox 3 df-3.png; gstop
python3 dump.py $R/dst.flb > $R/dst.json; python3 dump.py p/dl.flb > $R/dl.json; python3 kcmp.py $R/dl.json $R/dst.json
