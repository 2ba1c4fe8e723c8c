#!/usr/bin/env python3
# mkodd.py SRC OUT MODEL kind...   kinds: n:TC normal record; h:TC header only (L=B); s:TC:K header + K sample bytes; r:TC:K:SEED header + K random sample bytes
import struct,sys,random
from imgrec import BLOCK,records,write
recs=records(sys.argv[1]); B=BLOCK[int(sys.argv[3])]
out=[]
for i,a in enumerate(sys.argv[4:]):
    f=a.split(':'); r=bytearray(recs[i%len(recs)]); struct.pack_into('<I',r,8,int(f[1]))
    if f[0]=='h': r=r[:B]
    elif f[0]=='s': r=r[:B+int(f[2])]
    elif f[0]=='r':
        rnd=random.Random(int(f[3])); r=r[:B]+bytearray(rnd.randrange(256) for _ in range(int(f[2])))
    struct.pack_into('<I',r,4,len(r)); out.append(r)
write(sys.argv[2],out)
