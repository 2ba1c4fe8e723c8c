#!/usr/bin/env python3
# fields.py LOGBOOK...  recompute columns from the stored Log (pre-dive block) per the model table and compare
import struct,sys,subprocess
COLS=['Intvl','DiveTime','MaxDepth','MinWaterTemperature','MaxWaterTemperature','AirTemperature','Alarms','AltitudeIdx','NoFlyBefore','DepthLimit','RepetitiveNo','BatteryQ','O2Fraction']
# offsets: model -> col -> (fmt, off, scale)
T={16:dict(Intvl=('H',26),DiveTime=('H',20),MaxDepth=('H',18),MinWaterTemperature=('h',22),Alarms=('B',16),AltitudeIdx=('H',30),NoFlyBefore=('H',40),DepthLimit=('H',34),O2Fraction=('H',24)),
   20:dict(Intvl=('H',26),DiveTime=('H',20),MaxDepth=('H',18),MinWaterTemperature=('h',22),Alarms=('B',16),AltitudeIdx=('H',42),NoFlyBefore=('H',50),DepthLimit=('H',34),O2Fraction=('H',24)),
   24:dict(Intvl=('H',24),DiveTime=('H',20),MaxDepth=('H',18),MinWaterTemperature=('h',22),Alarms=('B',16),AltitudeIdx=('H',56),NoFlyBefore=('H',82),DepthLimit=('H',48)),
   18:dict(Intvl=('H',34),DiveTime=('H',24),MaxDepth=('H',22),MinWaterTemperature=('h',26),AirTemperature=('h',28),Alarms=('H',20),AltitudeIdx=('H',38),NoFlyBefore=('H',50),RepetitiveNo=('B',17),BatteryQ=('B',19)),
   19:dict(Intvl=('H',40),DiveTime=('H',26),MaxDepth=('H',22),MinWaterTemperature=('h',30),MaxWaterTemperature=('h',28),AirTemperature=('h',32),Alarms=('H',20),AltitudeIdx=('H',44),NoFlyBefore=('H',58),RepetitiveNo=('B',17),BatteryQ=('B',37)),
   17:dict(Intvl=('H',38),DiveTime=('H',26),MaxDepth=('H',22),MinWaterTemperature=('h',30),AirTemperature=('h',32),Alarms=('H',20),AltitudeIdx=('H',42),NoFlyBefore=('H',90),RepetitiveNo=('B',17),BatteryQ=('B',19))}
T[28]=T[24]
MODE={16:('H',48),20:('H',58),24:('H',90),28:('H',90),18:('I',52),19:('I',60),17:('I',92)}
sql="select DiveNumber,DiveComputerType,hex(Log),"+",".join(COLS)+" from Dives where length(Log)>20;"
bad=0;n=0
for bk in sys.argv[1:]:
    out=subprocess.run(['sqlcipher',bk],input=f"PRAGMA key='Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size=4096;\n.mode list\n{sql}\n",capture_output=True,text=True).stdout
    for l in out.splitlines():
        f=l.split('|')
        if len(f)!=3+len(COLS) or not f[0].isdigit(): continue
        no,typ,log=int(f[0]),int(f[1]),bytes.fromhex(f[2]); m=typ&0xFF; vals=dict(zip(COLS,f[3:]))
        mode=struct.unpack_from('<'+MODE[m][0],log,MODE[m][1])[0]; salt=(m in (17,18,19)) and (mode&0x00100000)
        n+=1
        for c,(fmt,off) in T[m].items():
            raw=struct.unpack_from('<'+fmt,log,off)[0]
            if c in('Intvl','DiveTime','NoFlyBefore'):
                exp=-1 if (c=='Intvl' and raw==0) else raw/1440
            elif c=='MaxDepth': exp=raw/(102.5 if salt else 100)
            elif c=='DepthLimit': exp=raw/100
            elif c.endswith('Temperature'): exp=raw/10
            else: exp=raw
            got=vals[c]
            try: g=float(got)
            except: g=None
            if g is None or abs(g-exp)>1e-6*max(1,abs(exp)):
                if c=='NoFlyBefore' and g is not None and g<0: continue
                if c=='O2Fraction' and raw<=20: continue
                bad+=1; print(f'{bk.split("/")[-1]} no={no} type={typ} {c}: block {raw} -> expected {exp:.6g}, stored {got!r}')
print('dives',n,'mismatches',bad)
