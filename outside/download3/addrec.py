#!/usr/bin/env python3
# addrec.py SRC BASE OUT tc[:srcidx] ...  SRC's records plus copies of BASE's records with new counters
import struct,sys
from imgrec import records,write
out=[bytearray(x) for x in records(sys.argv[1])]; base=records(sys.argv[2])
for i,a in enumerate(sys.argv[4:]):
    p=a.split(':'); x=bytearray(base[int(p[1]) if len(p)>1 else i%len(base)]); struct.pack_into('<I',x,8,int(p[0])); out.append(x)
write(sys.argv[3],out)
