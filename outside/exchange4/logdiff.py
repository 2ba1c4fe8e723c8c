# logdiff.py A.flb B.flb : byte differences of each dive's pre-dive block (Log) between two logbooks
import sys,subprocess
def logs(db):
    inp="PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\nselect DiveNumber, DiveComputerType, hex(Log) from Dives order by DiveNumber;\n"
    out=subprocess.run(['sqlcipher',db],input=inp.encode(),capture_output=True).stdout.decode().split('\n')
    r={}
    for l in out:
        p=l.split('|')
        if len(p)==3: r[int(p[0])]=(p[1],bytes.fromhex(p[2]))
    return r
a=logs(sys.argv[1]); b=logs(sys.argv[2])
for k in sorted(a):
    if k not in b: print(k,'missing'); continue
    x=a[k][1]; y=b[k][1]
    d=[(i,x[i],y[i]) for i in range(min(len(x),len(y))) if x[i]!=y[i]]
    if d or len(x)!=len(y): print(k,'type',a[k][0],'len',len(x),len(y),' '.join('@%d:%02x>%02x'%t for t in d))
