#!/bin/bash
# ce-old.sh BINDIR : a CE export into an existing archive of an older schema (document version 5, entry schema 4; and version 3 / schema 3):
# the archive's own entries rewritten as schema 7 must import as they did before
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/co2; rm -rf $R; mkdir -p $R
python3 - <<'P'
import sys,struct; sys.path.insert(0,'.')
from asd import *
b=open('p/ce/a.asd','rb').read()
pre,cls,ents=parse(b)
# document: version word at 0; dc block after title+4 dwords: type, variant, number, hv35 (16 bytes)
r=R(b); r.u('H'); n=r.u('H'); r.take(n); r.txt(); p0=r.p+16
typ,var,num,hv=struct.unpack_from('<IIII',b,p0)
for ver,sch in ((5,4),(3,3)):
    if ver>=4: dc=struct.pack('<III',18,7718,hv)
    else: dc=struct.pack('<I',0)+struct.pack('<d',0.0)+struct.pack('<I',18)+b'\0\0'+struct.pack('<I',7718)+struct.pack('<I',0)+struct.pack('<H',0)
    npre=struct.pack('<H',ver)+pre[2:p0]+dc+pre[p0+16:]
    ncls=struct.pack('<HHH',0xFFFF,sch,9)+b'CLogEntry'
    out=[]
    for e in ents[2:4]:   # the two type-18 entries (serial 7718, variant 0)
        e=dict(e); h=e['hdr']
        if sch==4: e['hdr']=h[0:4]+h[8:157]
        else: e['hdr']=h[12:16]+h[16:20]+h[20:24]+h[39:157]
        out.append(e)
    open('p/co2/old%d.asd'%sch,'wb').write(build(npre,ncls,out))
P
cp p/dl.flb $R/rest.flb; q $R/rest.flb "delete from Dives where DiveComputerType in (17,18,8209);" >/dev/null
for s in 4 3; do
  $B/asdlist $R/old$s.asd | tail -2
  cp p/tmpl.flb $R/a$s.flb; gstart $W/$R/a$s.flb; gimp 2 $W/$R/old$s.asd; gbox 60 co2-a$s.png; gbox 2 co2-a$s-2.png; gstop
  cp $R/old$s.asd $R/m$s.asd; gstart $W/$R/rest.flb; gselall; gexp 1 $W/$R/m$s.asd; gbox 60 co2-e$s.png; gbox 2 co2-e$s-2.png; gstop
  $B/asdlist $R/m$s.asd | grep -c counter
  cp p/tmpl.flb $R/b$s.flb; gstart $W/$R/b$s.flb; gimp 2 $W/$R/m$s.asd; gbox 60 co2-b$s.png; gbox 2 co2-b$s-2.png; gstop
  python3 dump.py $R/a$s.flb > $R/a$s.json; python3 dump.py $R/b$s.flb > $R/b$s.json
  echo "== schema $s: old entries imported directly vs after the export rewrote the archive"; python3 kcmp.py $R/a$s.json $R/b$s.json | grep -v "^ONLY NEW"
done
