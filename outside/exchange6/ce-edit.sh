#!/bin/bash
# ce-edit.sh BINDIR : CE archive written by the program, edited by hand (one dive changed, one removed, one added), imported
# back into the source logbook with "update existing dives" off and on; every column compared (dump.py/cmp.py)
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/ce; rm -rf $R; mkdir -p $R; cp p/dl.flb $R/s.flb
setupd(){ sed -i '/^CheckBoxUpdate_Checked=/d' cfg/Fathomlog/Fathomlog.ini; sed -i "/^\[UserName\]/a CheckBoxUpdate_Checked=$1" cfg/Fathomlog/Fathomlog.ini; }
setupd False
gstop; gstart $W/$R/s.flb; gselall; gexp 1 $W/$R/a.asd; gbox 60 ce-exp.png; gstop
python3 - <<'P'
import sys,struct; sys.path.insert(0,'.')
from asd import *
pre,cls,ents=parse(open('p/ce/a.asd','rb').read())
e=ents[0]; e['rem']=etxt('EDITED remark'); e['weight']=struct.pack('<I',7500); e['site']=etxt('EditSite'); e['vis']=struct.pack('<H',123)
e['buddies']=struct.pack('<H',1)+etxt('Zed')
h=bytearray(e['hdr']); struct.pack_into('<H',h,46,-35 & 0xffff); e['hdr']=bytes(h)   # min water temp -3.5 C
n=dict(ents[5]); h=bytearray(n['hdr']); c=struct.unpack_from('<I',h,16)[0]; struct.pack_into('<I',h,16,c+172800); n['hdr']=bytes(h)
n['date']=struct.pack('<d',struct.unpack('<d',n['date'])[0]+1); n['rem']=etxt('ADDED dive')
del ents[3]; ents.append(n)
open('p/ce/b.asd','wb').write(build(pre,cls,ents))
P
$B/asdlist $R/b.asd | tail -3
for U in False True; do cp p/dl.flb $R/i$U.flb; setupd $U
  gstart $W/$R/i$U.flb; gimp 2 $W/$R/b.asd; gbox 60 ce-imp$U-1.png; gbox 5 ce-imp$U-2.png; gbox 3 ce-imp$U-3.png; gstop
  python3 dump.py $R/i$U.flb > $R/i$U.json
done
setupd False
python3 dump.py p/dl.flb > $R/s.json
for U in False True; do echo "=== update $U"; python3 cmp.py $R/s.json $R/i$U.json | grep -v "^[0-9-]* [0-9-]*$"; done
