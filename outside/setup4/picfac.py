import sys,struct; sys.path.insert(0,'.'); from zc import *
# picfac.py NAME=BYTE[:F] ... : store pictures; :F gives the entry the factory flag (byte 5 = 0)
s=conn(); xch(s,b'\x10')
for a in sys.argv[1:]:
    n,b=a.split('=',1); fac=b.endswith(':F'); b=b.split(':')[0]
    e=struct.pack('<I',2592)+bytes([0,0 if fac else 0xff,4,0xff,0,0xff,0,1])+n.encode()[:16].ljust(16,b'\0')+b'\0\0\0\0'
    upload(s,e,bytes([int(b,16)])*2560); ready(s)
print([(k,uf,nm.rstrip(b'\0')) for k,sz,uf,t,nm in dirl(s,4)]); s.close()
