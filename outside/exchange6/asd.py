#!/usr/bin/env python3
# asd.py: parse/rewrite a CE archive (schema 7 entries as the program writes them)
import struct,sys
class R:
    def __init__(s,b): s.b=b; s.p=0
    def take(s,n): v=s.b[s.p:s.p+n]; s.p+=n; return v
    def u(s,f): v=struct.unpack_from('<'+f,s.b,s.p)[0]; s.p+=struct.calcsize(f); return v
    def txt(s):
        st=s.p; assert s.take(3)==b'\xff\xfe\xff',hex(s.p)
        n=s.u('B')
        if n==255: n=s.u('H')
        s.p+=2*n; return s.b[st:s.p]
    def tlist(s):
        st=s.p; n=s.u('H')
        for i in range(n): s.txt()
        return s.b[st:s.p]
def dtxt(b):
    i=4 if b[3]!=255 else 6
    return b[i:].decode('utf-16le')
def etxt(t):
    n=len(t); return b'\xff\xfe\xff'+(bytes([n]) if n<255 else b'\xff'+struct.pack('<H',n))+t.encode('utf-16le')
FIELDS=['hdr','toff','flag','date','prof','loc','site','coord','t1vol','t1type','suit','weight','weather','surface','water','under','vis','buddies','gear','rem','t2vol','t3vol','t2type','t3type','markers']
def parse(b):
    r=R(b); doc={}
    r.u('H'); n=r.u('H'); r.take(n); r.txt(); r.take(16); r.take(16); r.take(4)
    for i in range(5): r.tlist()
    r.take(4); pre_end=r.p; N=r.u('H'); hdr_end=r.p
    if N: assert r.u('H')==0xFFFF; r.u('H'); n=r.u('H'); r.take(n)
    cls_end=r.p
    ents=[]
    for i in range(N):
        e={}; st=r.p
        e['hdr']=r.take(171); e['toff']=r.take(8); e['flag']=r.take(4); e['date']=r.take(8)
        L=r.u('I'); e['prof']=struct.pack('<I',L)+r.take(L)
        for k in ['loc','site','coord']: e[k]=r.txt()
        e['t1vol']=r.take(4); e['t1type']=r.txt(); e['suit']=r.txt(); e['weight']=r.take(4)
        for k in ['weather','surface','water','under']: e[k]=r.txt()
        e['vis']=r.take(2); e['buddies']=r.tlist(); e['gear']=r.tlist(); e['rem']=r.txt()
        e['t2vol']=r.take(4); e['t3vol']=r.take(4); e['t2type']=r.txt(); e['t3type']=r.txt()
        M=r.u('H'); ms=struct.pack('<H',M)
        for j in range(M):
            w=r.u('H')
            if w==0xFFFF: r.take(4); n=0; 
            # class header: FFFF schema namelen name
            if w==0xFFFF:
                r.p-=4; sch=r.u('H'); nl=r.u('H'); nm=r.take(nl); ms+=struct.pack('<HHH',0xFFFF,sch,nl)+nm
            else: ms+=struct.pack('<H',w)
            x=r.take(4); t=r.txt(); ms+=x+t
        e['markers']=ms
        ents.append(e)
        if i<N-1: assert r.u('H')==0x8001
    assert r.p==len(b),(r.p,len(b))
    return b[:pre_end], b[hdr_end:cls_end], ents
def build(pre,cls,ents):
    d=pre+struct.pack('<H',len(ents))+(cls if ents else b'')
    for i,e in enumerate(ents):
        d+=b''.join(e[k] for k in FIELDS)
        if i<len(ents)-1: d+=struct.pack('<H',0x8001)
    return d
if __name__=='__main__':
    pre,cls,ents=parse(open(sys.argv[1],'rb').read())
    for e in ents:
        print(struct.unpack_from('<IIII',e['hdr'],0), struct.unpack('<d',e['date'])[0], dtxt(e['site']), struct.unpack('<I',e['weight'])[0], dtxt(e['rem'])[:40])
    assert build(pre,cls,ents)==open(sys.argv[1],'rb').read(); print('rebuild identical')
