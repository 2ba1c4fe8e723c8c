import struct,random,subprocess,sys,os
B=sys.argv[1]; N=int(sys.argv[2])
def s(t): b=t.encode('latin1'); return bytes([len(b)])+b
def rec(prof,flags,rng,typ,tank,used,dt,mint):
    r=struct.pack('<HiH',160,130000,600)+s('L')+s('S')+bytes([rng])+struct.pack('<H',60)+bytes([2])
    r+=struct.pack('<h',2150)+bytes([3])+struct.pack('<hhHhHHH',tank,1850,dt,mint,used,typ,3)
    r+=s('')+s('')+s('')+struct.pack('<HHiH',0,1,77,flags)+bytes([0,0])+bytes(4)+struct.pack('<H',len(prof))+prof
    return r
random.seed(int(sys.argv[3]) if len(sys.argv)>3 else 1)
bad=0
for k in range(N):
    L=random.choice([0,1,2,5,10,30,60,100,200,500,1000,2000,5000,20000,65535])
    prof=bytes(random.getrandbits(8) for _ in range(L)) if random.random()<0.5 else bytes([random.choice([0,0xff,0x80,random.getrandbits(8)]) for _ in range(L)])
    flags=random.choice([0xF0,0xA0,0x00,0x14,0x1C,0xFF,random.getrandbits(16)])
    rng=random.choice([0,1,2,3,4,5,6,255])
    typ=random.choice([0,512,4|256,0xFFFF])
    r=rec(prof,flags,rng,typ,random.choice([0,1,32767,-32768,1200]),random.choice([0,65535,1]),random.choice([0,65535,40]),random.choice([0,32767,-32768]))
    open('fz/old.pgl','wb').write(struct.pack('<HiHI',161,1,1,0)+r)
    try:
        p=subprocess.run([B+'/oldlist','fz/old.pgl','0'],capture_output=True,timeout=20)
        rc=p.returncode
    except subprocess.TimeoutExpired:
        rc='TIMEOUT'
    if rc not in (0,1,2):
        bad+=1; os.rename('fz/old.pgl','fz/old_bad%d.pgl'%k)
        print('BAD',k,rc,'L',L,'flags',hex(flags),'rng',rng,'typ',typ,p.stderr[:200] if rc!='TIMEOUT' else '')
print('done',N,'bad',bad)
