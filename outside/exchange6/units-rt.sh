#!/bin/bash
# units-rt.sh BINDIR : logbook copy and CE/Excel exports under imperial units, imported back under metric; every column compared
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/un; rm -rf $R; mkdir -p $R; cp p/dl.flb $R/s.flb
# enrich: site with coords, weight, visibility, air temp, remark, tank sizes
q $R/s.flb "insert into Site values(2,'UnitSite',1,1,1,1,-12.5,45.25,300.5,40.2,'n',null); update Dives set SiteIdx=2, Weight=6.5, Visibility=12.3, AirTemperature=-2.5, Remarks='r'||Idx where Idx<=8;" >/dev/null
setu(){ sed -i "s/^rg\(Len\|Pressure\|Temp\|Volume\|Weight\)_ItemIndex=.*/rg\1_ItemIndex=$1/" cfg/Fathomlog/Fathomlog.ini; }
setu 1; gstart $W/$R/s.flb; gselall; gexp 0 $W/$R/imp.flb; gbox 60 un-1.png; gbox 2 un-1b.png; gselall; gexp 1 $W/$R/imp.asd; gbox 60 un-2.png; gbox 2 un-2b.png; gstop
setu 0; cp p/tmpl.flb $R/m.flb; gstart $W/$R/m.flb; gimp 0 $W/$R/imp.flb; gbox 60 un-3.png; gbox 2 un-3b.png; gstop
cp p/tmpl.flb $R/c.flb; gstart $W/$R/c.flb; gimp 2 $W/$R/imp.asd; gbox 60 un-4.png; gbox 2 un-4b.png; gstop
# and metric export imported into imperial
cp p/tmpl.flb $R/mi.flb; gstart $W/$R/s.flb; gselall; gexp 0 $W/$R/met.flb; gbox 60 un-5.png; gbox 2 un-5b.png; gstop
setu 1; gstart $W/$R/mi.flb; gimp 0 $W/$R/met.flb; gbox 60 un-6.png; gbox 2 un-6b.png; gstop; setu 0
for f in s imp m c met mi; do python3 dump.py $R/$f.flb > $R/$f.json; done
for f in imp m met mi; do python3 kcmp.py $R/s.json $R/$f.json; done
echo "=== CE (imperial export, metric import)"; python3 kcmp.py $R/s.json $R/c.json | head -40
