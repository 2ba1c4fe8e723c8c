# mkraw.py LOGBOOK OUT.xml N... : a Palm file carrying the raw data (application_data/rawdata) of the logbook dives numbered N
import sys,subprocess
db,out=sys.argv[1],sys.argv[2]; nums=sys.argv[3:]
inp="PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\nselect DiveNumber, DiveComputerType, DiveComputerNumber, Date+Immersion, hex(Log), hex(Profile), MaxDepth, DiveTime from Dives where DiveNumber in (%s) order by Date+Immersion;\n"%','.join(nums)
rows=[l.split('|') for l in subprocess.run(['sqlcipher',db],input=inp.encode(),capture_output=True).stdout.decode().split('\n') if l.count('|')==7]
import datetime
x='<?xml version="1.0"?>\n<UDDF>\n'
for n,t,s,dt,lg,pr,md,dtm in rows:
    d=datetime.datetime(1899,12,30)+datetime.timedelta(days=float(dt))
    x+='<dive id="r%s"><application_data app_id="Fathomlog"><divecomputer><model index="%d"/><serial>%s00</serial><rawdata>%s</rawdata></divecomputer></application_data>'%(n,int(t)&255,s,(lg+pr).lower())
    x+='<date><day>%d</day><month>%d</month><year>%d</year></date><time><hour>%d</hour><minute>%d</minute><second>%d</second></time>'%(d.day,d.month,d.year,d.hour,d.minute,d.second)
    x+='<dive_number>%s</dive_number><dive_duration>%d</dive_duration><max_depth>%s</max_depth><note><text>palm %s</text></note></dive>\n'%(n,round(float(dtm)*86400),md,n)
open(out,'w').write(x+'</UDDF>\n')
