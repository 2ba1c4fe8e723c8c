import struct,sys
def txt(s):
    b=s.encode('latin1'); n=len(b)
    return b'\xff\xfe\xff'+(bytes([n]) if n<255 else b'\xff'+struct.pack('<H',n))+b''.join(bytes([c,0]) for c in b)
def tlist(l): return struct.pack('<H',len(l))+b''.join(txt(x) for x in l)
V=int(sys.argv[2]); S=int(sys.argv[3]); DCT=int(sys.argv[4])
hs={0:130,1:130,2:130,3:130,4:153,5:158,6:167,7:171}[S]
hdr=bytearray(hs)
for i in range(hs): hdr[i]=(i*7+3)&0xff   # pattern
d=struct.pack('<H',V)+struct.pack('<H',14)+b'CRoamwiseCEDoc'+txt('T'*300)+struct.pack('<IIII',1,0,0,12345)
if V<=3: d+=struct.pack('<I',0x55)+struct.pack('<d',1.5)+struct.pack('<I',DCT)+bytes([1,2])+struct.pack('<I',1700021)+struct.pack('<I',9)+struct.pack('<H',8)
elif V<=6: d+=struct.pack('<III',DCT,1700021,35)
else: d+=struct.pack('<IIII',DCT,2,1700021,35)
d+=struct.pack('<I',0)
for l in ([],[],[],[],[]): d+=tlist(l)
d+=struct.pack('<I',0)+struct.pack('<H',1)+struct.pack('<HHH',0xFFFF,S,9)+b'CLogEntry'
e=bytes(hdr)+struct.pack('<II',0,0)+struct.pack('<I',0)+struct.pack('<d',45832.5)+struct.pack('<I',4)+b'abcd'
for k in range(2): e+=txt('')
e+=txt('')+struct.pack('<I',0)+txt('')+txt('')+struct.pack('<I',0)+txt('')+txt('')+txt('')+txt('')+struct.pack('<H',0)+tlist([])+tlist([])+txt('')+struct.pack('<II',0,0)+txt('')+txt('')+struct.pack('<H',0)
open(sys.argv[1],'wb').write(d+e)
