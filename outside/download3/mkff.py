#!/usr/bin/env python3
# mkff.py SRC OUT MODEL FILLBYTE TC...  block bytes 12..B-1 set to FILL (keeps marker, length, counter)
import struct,sys
from imgrec import BLOCK,records,write
recs=records(sys.argv[1]); B=BLOCK[int(sys.argv[3])]; fill=int(sys.argv[4],0)
out=[]
for i,tc in enumerate(sys.argv[5:]):
    r=bytearray(recs[i%len(recs)]); struct.pack_into('<I',r,8,int(tc))
    for j in range(12,B): r[j]=fill
    out.append(r)
write(sys.argv[2],out)
