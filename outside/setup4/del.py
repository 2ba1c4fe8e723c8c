import sys; sys.path.insert(0,'.'); from zc import *
t=int(sys.argv[1]); idx=int(sys.argv[2]); n=int(sys.argv[3])
s=conn(); xch(s,b'\x10')
for i in range(n): xch(s,b'\xff\xd0'+bytes([0xff,t,idx,0]),0)
print('ready',ready(s)); print(len(dirl(s,t))); s.close()
