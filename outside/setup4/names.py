import sys; sys.path.insert(0,'.'); from zc import *
# names.py NAME=BYTE ... : upload pictures with raw names (python escapes allowed) and a fill byte
s=conn(); xch(s,b'\x10')
for a in sys.argv[1:]:
    n,b=a.rsplit('=',1); nb=n.encode().decode('unicode_escape').encode('latin-1')
    e=struct.pack('<I',2592)+bytes([0,0xff,4,0xff,0,0xff,0,1])+nb[:16].ljust(16,b'\0')+b'\0\0\0\0'
    upload(s,e,bytes([int(b,16)])*2560); print(a,ready(s))
print([x[4] for x in dirl(s,4)]); s.close()
