import sys,struct,time; sys.path.insert(0,'.'); from zc import *
size=int(sys.argv[1]); n=int(sys.argv[2]); t=int(sys.argv[3]) if len(sys.argv)>3 else 3
for i in range(n):
    s=conn(); xch(s,b'\x10')
    e=struct.pack('<I',size)+bytes([0,0xff,t,0xff,0,0xff,0,1])+('L%02d'%i).encode().ljust(16,b'\0')+b'\0\0\0\0'
    try:
        upload(s,e,bytes([i&0xff])*(size-32)); r=ready(s)
        print(i,'ready after',r, len(dirl(s,t)),'entries',flush=True)
    except Exception as ex: print(i,'failed',ex,flush=True)
    s.close()
