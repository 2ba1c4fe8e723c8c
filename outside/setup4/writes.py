#!/usr/bin/env python3
# list write requests in a dcsim --log file after line N: writes.py LOG N
import sys
lines=open(sys.argv[1]).read().splitlines()[int(sys.argv[2]) if len(sys.argv)>2 else 0:]
W1={0x2A,0xA4}|set(range(0x50,0x6C))
for l in lines:
    l=l.split("#")[0].strip()

    b=[int(x,16) for x in l.split()]
    if not b: continue
    if b[0]==0xFF and len(b)>1 and (0x50<=b[1]<=0x62 or b[1] in (0x90,0xD6,0xD7,0xE2)):
        print('W', l[:120])
    elif b[0]!=0xFF and b[0] in W1:
        print('W', l[:120])
print(len(lines),'requests')
