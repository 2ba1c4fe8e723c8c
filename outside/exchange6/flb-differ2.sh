#!/bin/bash
# flb-differ2.sh BINDIR : logbook import / export of a copy whose known dives differ only in relations or markers
# (buddy, gear, marker, type): left out without a word, unlike a differing column
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/df2; rm -rf $R; mkdir -p $R; cp p/dl.flb $R/src.flb; cp p/dl.flb $R/dst.flb
q $R/src.flb "insert into Buddy(Idx,Text) values(1,'OnlyBuddy'); insert into BuddyRelation values((select Idx from Dives where DiveNumber=3),1);
insert into Gear(Idx,Text) values(1,'OnlyGear'); insert into GearRelation values((select Idx from Dives where DiveNumber=6),1);
insert into Marker values((select Idx from Dives where DiveNumber=7),1,'OnlyMarker',0,5.0,10.0,0,0);
update Dives set Remarks='changed remark' where DiveNumber=2;" >/dev/null
echo "source: buddy on dive 3, gear on dive 6, marker on dive 7, remark on dive 2"
gstart $W/$R/dst.flb; gimp 0 $W/$R/src.flb; gbox 60 df2-1.png; gbox 3 df2-2.png; gbox 3 df2-3.png; gstop
q $R/dst.flb "select count(*) from BuddyRelation; select count(*) from GearRelation; select count(*) from Marker; select count(*) from Dives;"
# the same the other way: export from the richer logbook into the poorer one
cp p/dl.flb $R/dst2.flb; gstart $W/$R/src.flb; gselall; gexp 0 $W/$R/dst2.flb; gbox 60 df2-4.png; gbox 3 df2-5.png; gbox 3 df2-6.png; gstop
q $R/dst2.flb "select count(*) from BuddyRelation; select count(*) from GearRelation; select count(*) from Marker; select count(*) from Dives;"
