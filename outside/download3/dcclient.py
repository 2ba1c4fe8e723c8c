#!/usr/bin/env python3
"""Fetch the memory image from a dcsim in $FATHOMLOG_IRDA_DIR and list its dives.
usage: dcclient.py [--first N] [--out FILE] [--sock PATH]"""
import socket, struct, sys, os, glob, argparse, datetime
ap=argparse.ArgumentParser(); ap.add_argument('--first',type=int,default=0); ap.add_argument('--out'); ap.add_argument('--sock'); ap.add_argument('--image')
a=ap.parse_args()
B={16:92,17:152,18:108,19:116,20:100,24:132,28:132}
def xch(s,req,mode=1):
    s.sendall(req)
    d=s.recv(300)
    if mode==2:
        tot=struct.unpack('<I',d[:4])[0]
        while len(d)<tot:
            x=s.recv(65536)
            if not x: break
            d+=x
    return d
if a.image:
    img=open(a.image,'rb').read(); model=int(os.environ.get('MODEL','17')); sw=30; clock=0; serial=0
else:
    sp=a.sock or glob.glob(os.environ['FATHOMLOG_IRDA_DIR']+'/*.LSAP-SEL01')[0]
    s=socket.socket(socket.AF_UNIX,socket.SOCK_SEQPACKET); s.connect(sp)
    sw=xch(s,b'\x13')[0]; clock=struct.unpack('<I',xch(s,b'\x1a')[:4])[0]
    serial=struct.unpack('<I',xch(s,b'\x14')[:4])[0]; model=xch(s,b'\x10')[0]
    rq=struct.pack('<II',a.first,0)
    size=struct.unpack('<I',xch(s,b'\xc6'+rq)[:4])[0]
    img=xch(s,b'\xc4'+rq,2) if size else b''
    s.close()
    print(f'model={model} sw={sw} serial={serial} clock={clock} size={size} imglen={len(img)}')
if a.out: open(a.out,'wb').write(img)
b=B[model]
if model==24 and sw<=9: b=124
p=4; n=0
while len(img)-p>b:
    mk,L=struct.unpack_from('<II',img,p)
    if mk!=0x5A5AA5A5 or p+L>len(img) or L<b: print('stop at',p,hex(mk),L); break
    tc=struct.unpack_from('<I',img,p+8)[0]
    if model in (17,18,19):
        tz=struct.unpack_from('<b',img,p+16)[0]; S=tc+1800*tz
        dt=datetime.datetime(2000,1,1)+datetime.timedelta(seconds=S/2)
        dep=struct.unpack_from('<H',img,p+22)[0]
        dur=struct.unpack_from('<H',img,p+(24 if model==18 else 26))[0]
    else:
        dt=f'clock-based (PC - ({clock}-{tc})/2 s)'
        if clock: dt=datetime.datetime.now()-datetime.timedelta(seconds=((clock-tc)&0xffffffff)/2)
        dep=struct.unpack_from('<H',img,p+18)[0]; dur=struct.unpack_from('<H',img,p+20)[0]
    n+=1; print(f'{n:3d} tc={tc} date={dt} depth={dep/100:.2f}m dur={dur}min L={L}')
    p+=L
