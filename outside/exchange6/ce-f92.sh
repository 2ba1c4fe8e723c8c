#!/bin/bash
# ce-f92.sh BINDIR : older-format dives (Pelagrin import) exported to CE; the archive's header depth/time of one dive changed;
# imported back with "update existing dives" on; stored values vs dive window / table
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/f9; rm -rf $R; mkdir -p $R; cp p/tmpl.flb $R/s.flb
setupd(){ sed -i '/^CheckBoxUpdate_Checked=/d' cfg/Fathomlog/Fathomlog.ini; sed -i "/^\[UserName\]/a CheckBoxUpdate_Checked=$1" cfg/Fathomlog/Fathomlog.ini; }
gstart $W/$R/s.flb; gimp 1 $W/p/pg1.pgl; gbox 60 f9-1.png; gbox 2 f9-1b.png; gselall; gexp 1 $W/$R/a.asd; gbox 60 f9-2.png; gbox 2 f9-2b.png; gstop
q $R/s.flb "select DiveNumber, DiveComputerType, MaxDepth, DiveTime*1440, quote(DiveTimeCounter) from Dives;"
$B/asdlist $R/a.asd | grep counter
python3 - <<'P'
import sys,struct; sys.path.insert(0,'.')
from asd import *
pre,cls,ents=parse(open('p/f9/a.asd','rb').read())
e=ents[-1]; h=bytearray(e['hdr']); struct.pack_into('<H',h,42,4321); struct.pack_into('<H',h,44,77); e['hdr']=bytes(h); e['rem']=etxt('f92 updated')
open('p/f9/b.asd','wb').write(build(pre,cls,ents))
P
$B/asdlist $R/b.asd | grep counter | tail -1
setupd True; gstart $W/$R/s.flb; gimp 2 $W/$R/b.asd; gbox 60 f9-3.png; gbox 2 f9-3b.png; sleep 1; shot $R/after.png; gstop; setupd False
q $R/s.flb "select DiveNumber, DiveComputerType, MaxDepth, DiveTime*1440, Remarks from Dives;"
gstart $W/$R/s.flb; shot $R/fresh.png; gstop
for f in after fresh; do convert $R/$f.png -crop 1000x100+280+235 $R/$f-h.png; convert $R/$f.png -crop 1000x80+280+700 $R/$f-t.png; convert $R/$f-h.png $R/$f-t.png -append $R/$f-a.png; done
convert $R/after-a.png $R/fresh-a.png -append $R/all.png
