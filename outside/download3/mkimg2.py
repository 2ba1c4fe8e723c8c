#!/usr/bin/env python3
# mkimg2.py SRC OUT RECORD...  RECORD = tc[,tz=N][,d=depthcm][,off=OFF]   (tz byte at 16; depth at DEPTHOFF)
import struct,sys,os
from imgrec import records,write
recs=records(sys.argv[1])
off=int(os.environ.get('DEPTHOFF','22')); out=[]
for i,a in enumerate(sys.argv[3:]):
    r=bytearray(recs[i%len(recs)]); parts=a.split(',')
    struct.pack_into('<I',r,8,int(parts[0]))
    for q in parts[1:]:
        k,v=q.split('=')
        if k=='tz': struct.pack_into('<b',r,16,int(v))
        if k=='d': struct.pack_into('<H',r,off,int(v))
    out.append(r)
write(sys.argv[2],out)
