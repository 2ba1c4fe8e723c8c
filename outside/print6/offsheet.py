import json,sys,subprocess,re
# offsheet.py DUMP.json PDF : items whose rectangle leaves the sheet (0.2 mm slack), items on a page number > page count
js,pdf=sys.argv[1],sys.argv[2]
info=subprocess.run(['pdfinfo',pdf],capture_output=True,text=True).stdout
w,l=map(float,re.search(r'Page size:\s+([\d.]+) x ([\d.]+)',info).groups()); w*=25.4/72; l*=25.4/72
n=int(re.search(r'Pages:\s+(\d+)',info).group(1))
d=json.load(open(js)); bad=[]
for it in d:
    if it['page']>n or it['left']<-0.2 or it['top']<-0.2 or it['right']>w+0.2 or it['bottom']>l+0.2:
        bad.append((it['page'],it['band'],it['item'],it['kind'],repr(it.get('text','')[:25]),it['left'],it['top'],it['right'],it['bottom']))
print(f"{js}: sheet {w:.1f}x{l:.1f} pages {n} items {len(d)} off {len(bad)}")
for b in bad[:8]: print('   ',b)
