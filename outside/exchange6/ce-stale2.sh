#!/bin/bash
# ce-stale2.sh BINDIR : as ce-stale.sh, then: the dive window after the editor's OK and after moving away and back;
# and an import (update off) that adds a dive later than all: dive window vs table
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/st2; rm -rf $R; mkdir -p $R; cp p/dl.flb $R/s.flb
setupd(){ sed -i '/^CheckBoxUpdate_Checked=/d' cfg/Fathomlog/Fathomlog.ini; sed -i "/^\[UserName\]/a CheckBoxUpdate_Checked=$1" cfg/Fathomlog/Fathomlog.ini; }
python3 - <<'P'
import sys,struct; sys.path.insert(0,'.')
from asd import *
pre,cls,ents=parse(open('p/ce/a.asd','rb').read())
e=[x for x in ents if struct.unpack_from('<I',x['hdr'],16)[0]==1603987200 and struct.unpack_from('<I',x['hdr'],8)[0]==7728][0]
n=dict(e); h=bytearray(n['hdr']); struct.pack_into('<I',h,16,1603987200+172800*3); n['hdr']=bytes(h); n['date']=struct.pack('<d',struct.unpack('<d',e['date'])[0]+1)
n['rem']=etxt('NEW LATER dive'); n['site']=etxt('LaterSite')
open('p/st2/n.asd','wb').write(build(pre,cls,[n]))
e['rem']=etxt('FROM CE remark'); e['site']=etxt('CESite'); e['weight']=struct.pack('<I',3200); e['buddies']=struct.pack('<H',1)+etxt('CEBuddy')
open('p/st2/u.asd','wb').write(build(pre,cls,[e]))
P
setupd True
gstart $W/$R/s.flb
gimp 2 $W/$R/u.asd; gbox 60 st2-imp.png; gbox 2 st2-imp2.png; sleep 1; shot $R/1-after-import.png
gmain; xdotool key alt+d; sleep 0.5; xdotool key Down Down Down Return; E=$(timeout 10 xdotool search --sync --name "^Edit dive" | head -1); sleep 1
xdotool mousemove 1041 768 click 1; sleep 1.5; gbox 2 st2-ok.png; shot $R/2-after-editor-ok.png
setupd False
gimp 2 $W/$R/n.asd; gbox 60 st2-n.png; gbox 2 st2-n2.png; sleep 1; shot $R/3-after-new.png
gstop
q $R/s.flb "select DiveNumber, Remarks, (select Text from Site where Idx=SiteIdx) from Dives where DiveNumber>=16;"
for f in 1-after-import 2-after-editor-ok 3-after-new; do convert $R/$f.png -crop 1000x80+280+235 $R/${f}-h.png; convert $R/$f.png -crop 1000x40+280+580 $R/${f}-r.png; convert $R/$f.png -crop 1000x60+280+710 $R/${f}-t.png; convert $R/${f}-h.png $R/${f}-r.png $R/${f}-t.png -append $R/${f}-all.png; done
convert $R/1-after-import-all.png $R/2-after-editor-ok-all.png $R/3-after-new-all.png -append $R/all.png
