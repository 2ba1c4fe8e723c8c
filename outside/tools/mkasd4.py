import struct,sys,os
# DATES=d1,d2,... (day numbers) gives the entries' dates; without it entry i is dated 45832.4+i
DATES=[float(x) for x in os.environ['DATES'].split(',')] if os.environ.get('DATES') else None
def txt(s):
    b=s.encode('latin1') if isinstance(s,str) else s
    n=len(b)
    h=b'\xff\xfe\xff'+(bytes([n]) if n<255 else b'\xff'+struct.pack('<H',n))
    return h+b''.join(bytes([c,0]) for c in b)
def tlist(l): return struct.pack('<H',len(l))+b''.join(txt(x) for x in l)
def entry(i,markers,first_marker_state,title_extra=b''):
    hdr=bytearray(171)
    struct.pack_into('<I',hdr,0,17); struct.pack_into('<I',hdr,8,1700021)
    struct.pack_into('<H',hdr,42,1850+i); struct.pack_into('<H',hdr,44,40); struct.pack_into('<h',hdr,46,215)
    struct.pack_into('<H',hdr,48,21)
    e=bytes(hdr)+struct.pack('<II',1000*i,0)+struct.pack('<I',0)+struct.pack('<d',DATES[i] if DATES else 45832.4+i)
    prof=bytes(range(10))
    e+=struct.pack('<I',len(prof))+prof
    e+=txt(bytes([0x80,0x92,0x9c,0x81,0x0d,0x0a,0x7c])+b'Loc')+txt('Site é %d'%i)+txt('')+struct.pack('<I',12000)+txt('Alu')+txt('Wet')+struct.pack('<I',6000)
    e+=txt('Sun')+txt('Calm')+txt('Salt')+txt('Clear')+struct.pack('<H',150)+tlist(['Anna','Ben'])+tlist(['Fins'])+txt(REM)
    e+=struct.pack('<II',0,0)+txt('')+txt('')
    e+=struct.pack('<H',len(markers))
    for m in markers:
        if first_marker_state[0]:
            e+=struct.pack('<HHH',0xFFFF,7,7)+b'CMarker'; first_marker_state[0]=False
        else:
            e+=struct.pack('<H',0x8000+first_marker_state[1])
        e+=struct.pack('<I',m)+txt('mark%d'%m)
    return e
N=int(sys.argv[2]) if len(sys.argv)>2 else 3
TITLE=sys.argv[4] if len(sys.argv)>4 else 'My title'
REM=sys.argv[3] if len(sys.argv)>3 else 'remark'
d=struct.pack('<H',7)+struct.pack('<H',14)+b'CRoamwiseCEDoc'+txt(TITLE)+struct.pack('<IIII',1,0,0,12345)
d+=struct.pack('<IIII',17,2,1700021,0)+struct.pack('<I',0)
for l in (['Wet','Dry'],['Sun'],['Salt'],['Calm'],['Clear']): d+=tlist(l)
d+=struct.pack('<I',0)+struct.pack('<H',N)
if N>0: d+=struct.pack('<HHH',0xFFFF,7,9)+b'CLogEntry'
st=[True,3]
for i in range(N):
    ms=[15,30] if i==N-1 else []
    d+=entry(i,ms,st)
    if st[0]: st[1]+=1
    if i<N-1: d+=struct.pack('<H',0x8001)
open(sys.argv[1],'wb').write(d)
