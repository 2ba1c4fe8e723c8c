#!/usr/bin/env python3
# expect.py UPLOADFILE IMAGE : compare the 2560 picture bytes of an upload with the grey conversion (default sliders) of a 128x80 grey image
import sys,subprocess
raw=subprocess.run(['convert',sys.argv[2],'-resize','128x80!','-depth','8','rgb:-'],capture_output=True).stdout
def L(r,g,b):
    if r==g==b: return r
    mx=max(r,g,b); mn=min(r,g,b); return ((mx+mn)*240+255)//(2*255)
def band(l):
    return 0 if l<60 else 1 if l<105 else 2 if l<160 else 3
exp=bytearray()
for y in range(80):
    for x in range(0,128,4):
        v=0
        for k in range(4):
            i=(y*128+x+k)*3; v=(v<<2)|band(L(*raw[i:i+3]))
        exp.append(v)
u=open(sys.argv[1],'rb').read()[32:]
diff=sum(1 for a,b in zip(exp,u) if a!=b)
print('len',len(u),'bytes differing',diff)
