import sys
# mkpalm.py OUT [day month year hour minute num depth duration remarks] ...  (fields joined by ';' per dive)
out=sys.argv[1]
dives=[]
for spec in sys.argv[2:]:
    f=spec.split(';')
    d,m,y,h,mi,num,dep,dur=f[:8]; rem=';'.join(f[8:]) if len(f)>8 else ''
    x='<dive id="v%s">'%num
    x+='<date>'+('<day>%s</day>'%d if d else '')+('<month>%s</month>'%m if m else '')+('<year>%s</year>'%y if y else '')+'</date>'
    x+='<time>'+('<hour>%s</hour>'%h if h else '')+('<minute>%s</minute>'%mi if mi else '')+'</time>'
    x+='<dive_number>%s</dive_number><dive_duration>%s</dive_duration><max_depth>%s</max_depth>'%(num,dur,dep)
    if rem: x+='<note><text>%s</text></note>'%rem
    x+='</dive>\n'
    dives.append(x)
open(out,'wb').write(('<?xml version="1.0"?>\n<UDDF>\n'+''.join(dives)+'</UDDF>\n').encode('utf-8','surrogateescape'))
