import sys; sys.path.insert(0,'.'); from zc import *
# prepic.py NAME BYTE : another writer stores a picture NAME filled with BYTE, no polls in between (49 frames + ready polls)
s=conn()
upload(s,picentry(sys.argv[1]),bytes([int(sys.argv[2],16)])*2560,P=100000)
print('ready',ready(s)); s.close()
