#!/usr/bin/env python3
# mkimg.py SRC OUT tc1[:depthcm] tc2 ...  build an image of SRC's records (cycled) with the given time counters
import struct,sys
src=open(sys.argv[1],'rb').read(); recs=[]; p=4
while p+8<=len(src):
    mk,L=struct.unpack_from('<II',src,p)
    if mk!=0x5A5AA5A5: break
    recs.append(bytearray(src[p:p+L])); p+=L
off=int(__import__('os').environ.get('DEPTHOFF','22'))
out=b''
for i,a in enumerate(sys.argv[3:]):
    r=bytearray(recs[i%len(recs)]); parts=a.split(':')
    struct.pack_into('<I',r,8,int(parts[0]))
    if len(parts)>1: struct.pack_into('<H',r,off,int(parts[1]))
    out+=bytes(r)
open(sys.argv[2],'wb').write(struct.pack('<I',len(out)+4)+out)
