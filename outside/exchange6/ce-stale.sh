#!/bin/bash
# ce-stale.sh BINDIR : CE import with "update existing dives" on that changes the current dive (remark, site, weight); then the
# dive window and the editor (opened on that dive, OK without change): what they show and what is stored
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/st; rm -rf $R; mkdir -p $R; cp p/dl.flb $R/s.flb
setupd(){ sed -i '/^CheckBoxUpdate_Checked=/d' cfg/Fathomlog/Fathomlog.ini; sed -i "/^\[UserName\]/a CheckBoxUpdate_Checked=$1" cfg/Fathomlog/Fathomlog.ini; }
python3 - <<'P'
import sys,struct; sys.path.insert(0,'.')
from asd import *
pre,cls,ents=parse(open('p/ce/a.asd','rb').read())
e=[x for x in ents if struct.unpack_from('<I',x['hdr'],16)[0]==1603987200 and struct.unpack_from('<I',x['hdr'],8)[0]==7728][0]
e['rem']=etxt('FROM CE remark'); e['site']=etxt('CESite'); e['weight']=struct.pack('<I',3200); e['buddies']=struct.pack('<H',1)+etxt('CEBuddy')
open('p/st/u.asd','wb').write(build(pre,cls,[e]))
P
setupd True
gstart $W/$R/s.flb; shot $R/0.png
gimp 2 $W/$R/u.asd; gbox 60 st-imp.png; gbox 2 st-imp2.png; sleep 1; shot $R/1-after-import.png
echo "stored after import:"; q $R/s.flb "select DiveNumber, Remarks, Weight, (select Text from Site where Idx=SiteIdx) from Dives where DiveNumber=16;"
gmain; xdotool key alt+d; sleep 0.5; xdotool key Down Down Down Return; E=$(timeout 10 xdotool search --sync --name "^Edit dive" | head -1); sleep 1
shot $R/2-editor.png; xdotool mousemove 1083 217 click 1; sleep 0.6; shot $R/3-notes.png
xdotool mousemove 1041 768 click 1; sleep 1.5; gbox 2 st-ok.png
echo "stored after editor OK:"; q $R/s.flb "select DiveNumber, Remarks, Weight, (select Text from Site where Idx=SiteIdx) from Dives where DiveNumber=16; select count(*) from BuddyRelation;"
gstop; setupd False
