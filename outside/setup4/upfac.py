import sys,struct; sys.path.insert(0,'.'); from zc import *
# upfac.py NAME SIZE : store a language whose entry says factory file (byte 5 = 0), as a device's own later language would be
n=sys.argv[1].encode(); size=int(sys.argv[2])
e=struct.pack('<I',size)+bytes([0,0,3,0xff,0,0xff,0,1])+n[:16].ljust(16,b'\0')+b'\0\0\0\0'
s=conn(); xch(s,b'\x10'); upload(s,e,b'\x44'*(size-32)); print('ready',ready(s))
d=dirl(s,3); print([(k,uf,nm.rstrip(b'\0')) for k,sz,uf,t,nm in d]); s.close()
