import struct,sys
def s(t): b=t.encode('latin1'); return bytes([len(b)])+b
def rec(date,imm,num,prof=b'',loc='Loc',rem='Rem'):
    r=struct.pack('<HiH',160,date,imm)+s(loc)+s('Site')+bytes([1])+struct.pack('<H',60)+bytes([2])
    r+=struct.pack('<h',2150)+bytes([3])+struct.pack('<hhHhHHH',1200,1850,40,1650,15000,4|256,3)
    r+=s('Other')+s('Buddy')+s(rem)+struct.pack('<HHiH',0,num,77,0x0014)+bytes([0,0])+bytes(4)
    r+=struct.pack('<H',len(prof))+prof
    return r
out=sys.argv[1]
# 1 Feb 1905 -> day number: 1900-01-01 is 109573
import datetime
def day(y,m,d): return 109573+(datetime.date(y,m,d)-datetime.date(1900,1,1)).days
recs=[rec(day(1905,2,1),600,5),rec(day(1905,3,1),540,9),rec(day(1950,1,1),480,2),rec(day(1999,12,31),700,4),rec(day(1905,3,1),500,1)]
h=struct.pack('<HiHI',161,123456,len(recs),0)
open(out,'wb').write(h+b''.join(recs))
