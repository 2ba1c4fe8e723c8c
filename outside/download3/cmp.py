#!/usr/bin/env python3
# cmp.py LOGBOOK IMAGE MODEL SERIAL [SW]  compare stored Log/Profile/counter/depth with each image record
import struct,sys,subprocess
from imgrec import BLOCK
bk,imgf,model,serial=sys.argv[1],sys.argv[2],int(sys.argv[3]),int(sys.argv[4]); sw=int(sys.argv[5]) if len(sys.argv)>5 else 30
B=BLOCK[model]
if model==24 and sw<=9: B=124
img=open(imgf,'rb').read()
sql=f"select DiveNumber,DiveTimeCounter,hex(Log),hex(Profile),MaxDepth,DiveTime,Date+Immersion,DiveComputerType from Dives where DiveComputerNumber={serial};"
out=subprocess.run(['sqlcipher',bk],input=f"PRAGMA key='Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size=4096;\n.mode list\n{sql}\n",capture_output=True,text=True).stdout
rows={}
for l in out.splitlines():
    f=l.split('|')
    if len(f)<8: continue
    rows.setdefault(int(f[1]),[]).append(f)
p=4;n=0;bad=0
while len(img)-p>B:
    mk,L=struct.unpack_from('<II',img,p)
    if mk!=0x5A5AA5A5 or p+L>len(img) or L<B: print('walk stops at',p); break
    tc=struct.unpack_from('<I',img,p+8)[0]; blk=img[p:p+B].hex().upper(); smp=img[p+B:p+L].hex().upper()
    r=rows.get(tc)
    if not r: print(f'rec {n} tc={tc}: NOT STORED'); bad+=1
    else:
        for f in r:
            ok=(f[2]==blk, f[3]==smp)
            if not all(ok): print(f'rec {n} tc={tc} no={f[0]} log_ok={ok[0]} prof_ok={ok[1]} loglen={len(f[2])//2} proflen={len(f[3])//2}'); bad+=1
            else: print(f'rec {n} tc={tc} no={f[0]} OK depth={f[4]} dur={float(f[5])*1440:.1f} type={f[7]}')
    n+=1;p+=L
print('records',n,'rows',sum(len(v) for v in rows.values()),'bad',bad)
