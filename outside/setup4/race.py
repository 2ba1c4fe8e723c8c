import sys,time,os; sys.path.insert(0,'.'); from zc import *
# race.py LOG : wait for the tool's picture directory read (FF FA FF 04 FF) in the dcsim log, then at once as another writer:
# delete picture 3 and store "Z" (fill 00): the tool's following file reads meet a changed directory
log=sys.argv[1]; n0=open(log).read().count('FF FA FF 04 FF')
while open(log).read().count('FF FA FF 04 FF')==n0: time.sleep(0.005)
t=time.time(); s=conn(); xch(s,b'\x10')
xch(s,b'\xff\xd0'+bytes([0xff,4,3,0]),0); ready(s)
if len(sys.argv)<3: upload(s,picentry('Z'),b'\x00'*2560,P=100000); ready(s)
print('done in %.3f s'%(time.time()-t), [nm.rstrip(b'\0') for k,sz,uf,t2,nm in dirl(s,4)]); s.close()
