#!/bin/bash
# ce-dup.sh BINDIR : a CE archive holding one dive twice (same header, remarks "first"/"second"), imported into an empty logbook,
# with update off and on
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/cd; rm -rf $R; mkdir -p $R
setupd(){ sed -i '/^CheckBoxUpdate_Checked=/d' cfg/Fathomlog/Fathomlog.ini; sed -i "/^\[UserName\]/a CheckBoxUpdate_Checked=$1" cfg/Fathomlog/Fathomlog.ini; }
python3 - <<'P'
import sys,struct; sys.path.insert(0,'.')
from asd import *
pre,cls,ents=parse(open('p/ce/a.asd','rb').read())
a=dict(ents[0]); a['rem']=etxt('first'); b=dict(ents[0]); b['rem']=etxt('second'); b['site']=etxt('SecondSite')
c=dict(ents[12]); c['rem']=etxt('type16 first'); d=dict(ents[12]); d['rem']=etxt('type16 second')
open('p/cd/d.asd','wb').write(build(pre,cls,[a,b,c,d]))
P
$B/asdlist $R/d.asd | grep counter
for U in False True; do setupd $U; cp p/tmpl.flb $R/$U.flb; gstart $W/$R/$U.flb; gimp 2 $W/$R/d.asd; gbox 60 cd-$U.png; gbox 2 cd-$U-2.png; gstop
 echo "update $U:"; q $R/$U.flb "select DiveNumber, DiveComputerType, DiveTimeCounter, Remarks, (select Text from Site where Idx=SiteIdx) from Dives;"; done; setupd False
