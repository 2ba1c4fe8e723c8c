#!/usr/bin/env python3
# fuzz.py BINDIR [N]: cut and bit-flipped sample streams and pre-dive blocks of the demo dives shown by diveviewdump
# (cursor at the start and at the end); reports exit codes other than 0/1, signals, timeouts.
import sys, subprocess, random, os
B=sys.argv[1]; N=int(sys.argv[2]) if len(sys.argv)>2 else 10
W=os.environ.get('OUTSIDE', '/tmp/fathomlog-outside') + '/diveview3'; K="PRAGMA key='Kq7Rw2Nf8Lz4'; PRAGMA cipher_page_size=4096;"
random.seed(7)
env=dict(os.environ, XDG_CONFIG_HOME=W+'/cfgm', HOME=W+'/home')
def sql(db, q): return subprocess.run(['sqlcipher',db],input=K+q,capture_output=True,text=True).stdout
def run(db,n,c):
    try:
        p=subprocess.run(['bash','-c',f'ulimit -v 4000000; exec "{B}/diveviewdump" "{db}" {n} --cursor {c}'],capture_output=True,text=True,timeout=60,env=env)
        return p.returncode, p.stderr[-200:]
    except subprocess.TimeoutExpired: return 'TIMEOUT',''
bad=0; tried=0
for n in range(1,9):
    s=open(f'{W}/blk/s{n}.bin','rb').read(); b=open(f'{W}/blk/b{n}.bin','rb').read()
    variants=[('cut%d'%k, b, s[:k]) for k in (6,7,9,len(s)//2,len(s)-1)]
    for i in range(N):
        x=bytearray(s); p=random.randrange(len(x)); x[p]^=1<<random.randrange(8); variants.append((f'flip{p}',b,bytes(x)))
    for i in range(N//2):
        y=bytearray(b); p=random.randrange(8,len(y)); y[p]^=1<<random.randrange(8); variants.append((f'bflip{p}',bytes(y),s))
    variants.append(('blkcut',b[:len(b)-1],s)); variants.append(('ffstream',b,b'\xff'*len(s)))
    for name,bb,ss in variants:
        db=f'{W}/fz.flb'; subprocess.run(['cp',W+'/demo.flb',db])
        sql(db, f"update Dives set Log=x'{bb.hex()}', Profile=x'{ss.hex()}' where DiveNumber={n};")
        for c in (0,999999):
            rc,err=run(db,n,c); tried+=1
            if rc not in (0,1):
                bad+=1; print('dive',n,name,'cursor',c,'rc',rc,err.replace('\n',' | '),flush=True)
                open(f'{W}/fz-{n}-{name}.hex','w').write(bb.hex()+'\n'+ss.hex()+'\n')
print('tried',tried,'bad',bad)
