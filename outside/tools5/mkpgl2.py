# mkpgl2.py OUT spec... : Pelagrin logbook with fields at chosen values; spec = k=v,k=v per dive
import struct,sys
def s(t):
    b=t if isinstance(t,bytes) else t.encode('latin1'); return bytes([len(b)])+b
D=dict(date=130000,imm=600,loc='Loc',site='Site',rng=1,intvl=60,wea=2,air=2150,suit=3,tank=1200,maxd=1850,dt=40,mint=1650,used=15000,typ=4|256,act=3,oth='Other',bud='Buddy',rem='Rem',alarms=0,num=1,did=77,flags=0x14,nz=0,plen=0)
def rec(o):
    d=dict(D); d.update(o)
    r=struct.pack('<HiH',160,d['date'],d['imm'])+s(d['loc'])+s(d['site'])+bytes([d['rng']])+struct.pack('<H',d['intvl'])+bytes([d['wea']])
    r+=struct.pack('<h',d['air'])+bytes([d['suit']])+struct.pack('<hhHhHHH',d['tank'],d['maxd'],d['dt'],d['mint'],d['used'],d['typ'],d['act'])
    r+=s(d['oth'])+s(d['bud'])+s(d['rem'])+struct.pack('<HHiH',d['alarms'],d['num'],d['did'],d['flags'])+bytes([0,d['nz']])+bytes(4)+struct.pack('<H',0)
    return r
recs=[]
for spec in sys.argv[2:]:
    o={}
    for kv in spec.split(',') if spec else []:
        k,v=kv.split('=',1)
        if k in ('loc','site','oth','bud','rem'): o[k]=eval(v) if v.startswith(('b"',"b'")) else v
        else: o[k]=int(v,0)
    recs.append(rec(o))
open(sys.argv[1],'wb').write(struct.pack('<HiHI',161,-1,len(recs),0)+b''.join(recs))
