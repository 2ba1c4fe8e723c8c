#!/usr/bin/env python3
# mkrep.py SRC.img OUT.img : family-20 image, record 1 at altitude class 2 with loads rested at 795 mbar,
# record 2 with the loads 1 h after 18 m / 50 min (computed here with ZH-L16C Haldane, grouped by max)
import struct, sys, math
sys.argv_saved = sys.argv
from rep import seg, dive, insp, GR, PS
src=open(sys.argv[1],'rb').read(); recs=[]; p=4
while p+8<=len(src):
    mk,L=struct.unpack_from('<II',src,p)
    if mk!=0x5A5AA5A5: break
    recs.append(bytearray(src[p:p+L])); p+=L
def setl(r, loads, cls=None):
    for i,l in enumerate(loads): struct.pack_into('<I', r, 68+4*i, int(round(l*2**28)))
    if cls is not None: struct.pack_into('<H', r, 42, cls)
setl(recs[1], [insp(0.795)]*8, 2)
T=dive([insp(PS)]*16,18,50); Ti=seg(T,PS,PS,60)
setl(recs[2], [max(Ti[j] for j in g) for g in GR])
out=b''.join(bytes(r) for r in recs)
open(sys.argv[2],'wb').write(struct.pack('<I',len(out)+4)+out)
