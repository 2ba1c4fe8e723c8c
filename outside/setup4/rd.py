import sys; sys.path.insert(0,'.'); from zc import *
# rd.py : list pictures with a content fingerprint (first data bytes)
s=conn(); xch(s,b'\x10')
for k,sz,uf,t,nm in dirl(s,4):
    d=xch(s,b'\xff\xc2'+bytes([0xff,4,k]),2); print(k,nm.rstrip(b'\0'),d[32:40].hex())
s.close()
