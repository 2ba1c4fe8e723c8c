# altb.py BINDIR : family-28 demo dive 8 moved to altitude: every absolute depth word (type 8) of the
# stream shifted to the altitude's surface, block class and rested loads set; no-stop at first reach of 18 m
import sys, struct, subprocess
from calc import FAM, W
B=sys.argv[1]
def ttype(s,i):
    t=0; j=i
    while s[j]==0xFF: t+=8; j+=1
    b=s[j]; k=0
    while b & (0x80>>k): k+=1
    return t+k, j
LEN={0:2,1:1,2:1,3:2,4:2,5:2,6:2,7:2,8:4,9:4,10:4,11:4,12:4,13:3}
def shift(s, dD):
    s=bytearray(s); i=0; n8=0
    while i < len(s):
        t,j=ttype(s,i)
        L=LEN.get(t, (j-i)+1)
        if t==8:
            D=struct.unpack_from('>h',s,i+2)[0]; struct.pack_into('>h',s,i+2,D+dD); n8+=1
        i+=L
    return bytes(s), n8
def p_alt(h): return 1.01325*(1-2.25577e-5*h)**5.25588
def cls(h): return 0 if h<850 else 1 if h<1650 else 2 if h<2650 else 3 if h<4000 else 4
doc={0:37.4,500:35.1,1000:32.8,1500:30.8,2000:29.1,2500:27.7,3000:26.4,3500:24.7,4000:23.2}
s0=open(W+'/blk/s8.bin','rb').read(); b0=open(W+'/blk/b8.bin','rb').read()
for h in sorted(doc):
    P=p_alt(h); surf=round(P*1000/2)*2
    s,n8=shift(s0,(surf-1012)//2)
    b=bytearray(b0); struct.pack_into('<H',b,56,cls(h))
    L=(surf/1000-0.0627)*0.79297
    for i in range(8): struct.pack_into('<I',b,100+4*i,int(round(L*2**28)))
    open(W+'/blk/ta.bin','wb').write(b); open(W+'/blk/ts.bin','wb').write(s)
    out=subprocess.run([B+'/profiledecode','--type','1C',W+'/blk/ta.bin',W+'/blk/ts.bin'],capture_output=True,text=True).stdout.splitlines()
    cols=out[1].split('\t'); rows=[dict(zip(cols,l.split('\t'))) for l in out[2:]]
    r=next(r for r in rows if float(r['depth'])>=18)
    print(h,'m class',cls(h),'surf',surf,'type8',n8,out[0].split('surface')[1].split(',')[0],'idx',r['index'],'depth',r['depth'],'ns',r['ascent_min'],'state',r['stop_state'],'-> from surface ~',int(r['ascent_min'])+int(r['index'])*4/60,'doc',doc[h], out[0].split('no-stop/deco')[1])
