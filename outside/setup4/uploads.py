#!/usr/bin/env python3
# uploads.py LOG : reconstruct each upload (entry frame FF D2 00 + data frames) from a dcsim request log
import sys
ups=[]; cur=None
for ln in open(sys.argv[1]):
    b=bytes.fromhex(ln.strip().replace(' ',''))
    if b[:2]==b'\xff\xd2':
        kind=b[2]
        if kind==0: cur=bytearray(b[3:]); ups.append(cur)
        elif cur is not None: cur+=b[3:]
for i,u in enumerate(ups):
    size=int.from_bytes(u[0:4],'little')
    print(i, 'size field',size,'got',len(u),'flags',u[4:12].hex(),'name',bytes(u[12:28]),'ck',u[28:32].hex())
    open(sys.argv[1]+'.up%d'%i,'wb').write(u)
