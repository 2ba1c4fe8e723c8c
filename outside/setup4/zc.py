#!/usr/bin/env python3
# zc.py: a small client of my own for the dcsim setup device (wire as Part 8.102 gives it)
import socket,struct,sys,os,glob,time
def conn():
    sp=glob.glob(os.environ['FATHOMLOG_IRDA_DIR']+'/*.LSAP-SEL01')[0]
    s=socket.socket(socket.AF_UNIX,socket.SOCK_SEQPACKET); s.settimeout(5); s.connect(sp); return s
def xch(s,req,mode=1):
    s.sendall(req)
    if mode==0: return b''
    d=s.recv(70000)
    if mode==2:
        tot=struct.unpack('<I',d[:4])[0]
        while len(d)<tot:
            x=s.recv(70000)
            if not x: break
            d+=x
    return d
def dirl(s,t):
    d=xch(s,b'\xff\xfa'+bytes([0xff,t,0xff]),2)
    out=[]
    for k in range((len(d)-4)//32):
        e=d[4+32*k:36+32*k]; out.append((k+1,struct.unpack('<I',e[:4])[0],e[5],e[6],e[12:28]))
    return out
def upload(s,entry,data,P=20):
    xch(s,b'\xff\xd2\x00'+entry,0)
    c=0;p=0;n=len(data)
    while n>54:
        xch(s,b'\xff\xd2\x01'+data[p:p+54],0)
        if c<P: c+=1
        else: xch(s,b'\x10'); c=0
        p+=54;n-=54
    xch(s,b'\xff\xd2\x02'+data[p:p+n],0)
def ready(s,maxn=50):
    for i in range(maxn):
        r=xch(s,b'\x10')
        if r[:1]==b'\x11': return i
    return -1
def picentry(name,size=2592):
    n=name.encode()[:16].ljust(16,b'\0')
    return struct.pack('<I',size)+bytes([0,0xff,4,0xff,0,0xff,0,1])+n+b'\0\0\0\0'
if __name__=='__main__':
    s=conn(); print(xch(s,b'\x10'))
    for t in (3,4,5): print(t,dirl(s,t))
