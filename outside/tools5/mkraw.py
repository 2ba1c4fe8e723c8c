# mkraw.py LOGBOOK OUT.xml [dive numbers]: Palm file with Fathomlog rawdata (Log||Profile) of each dive
import subprocess,sys,datetime
K="PRAGMA key='Kq7Rw2Nf8Lz4'; PRAGMA cipher_page_size=4096;"
nums=sys.argv[3:] 
q="select DiveNumber,DiveComputerType,DiveComputerNumber,Date+Immersion,hex(Log)||hex(Profile),MaxDepth,DiveTime from Dives"+(" where DiveNumber in (%s)"%','.join(nums) if nums else '')+" order by Date+Immersion"
out=subprocess.run(['sqlcipher',sys.argv[1],K+q],capture_output=True,text=True).stdout.split('\n')
rows=[l.split('|') for l in out if l and l!='ok']
x='<?xml version="1.0"?>\n<UDDF>\n'
for n,t,sn,dt,hx,md,dur in rows:
    d=datetime.datetime(1899,12,30)+datetime.timedelta(days=float(dt))
    x+='<dive id="r%s"><application_data app_id="Fathomlog"><divecomputer><model index="%s"/><serial>%s00</serial><rawdata>%s</rawdata></divecomputer></application_data>'%(n,t,sn,hx)
    x+='<date><day>%02d</day><month>%02d</month><year>%d</year></date><time><hour>%d</hour><minute>%d</minute><second>%d</second></time>'%(d.day,d.month,d.year,d.hour,d.minute,d.second)
    x+='<dive_number>%s</dive_number><dive_duration>%d</dive_duration><max_depth>%s</max_depth></dive>\n'%(n,round(float(dur)*86400),md)
x+='</UDDF>\n'
open(sys.argv[2],'w').write(x)
