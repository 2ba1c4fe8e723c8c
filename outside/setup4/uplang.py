import sys; sys.path.insert(0,'.'); from zc import *
d=bytearray(open(sys.argv[1],'rb').read()); d[5]=0xff
s=conn(); xch(s,b'\x10'); upload(s,bytes(d[:32]),bytes(d[32:]))
try: print('ready',ready(s))
except Exception as e: print('closed',e)
