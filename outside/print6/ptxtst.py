import sys,json,re,subprocess
# ptxtst.py PDF LOGSTATS.json : statistics report read from the PDF text (raw order) against logstats: every "name count" row per group, logbook rows, nitrox
pdf,st=sys.argv[1],json.load(open(sys.argv[2]))
txt=subprocess.run(['pdftotext','-layout',pdf,'-'],capture_output=True,text=True).stdout
lines=[l.strip() for l in txt.splitlines() if l.strip()]
# section rows: "Name   count"
groups={'Location':('Locations','Location'),'Site':('Locations','Site'),'Platform':('Locations','Platform'),'Water':('Locations','Water'),'Bottom':('Locations','Bottom'),
 'Buddy':('Buddies','Buddy'),'Weather':('Conditions','Weather'),'Surface':('Conditions','Surface'),'Underwater':('Conditions','Underwater'),
 'Suit':('Gear','Suit'),'Gear':('Gear','Gear'),'Activity':('Activities','Activity'),'Type':('Type','Type'),'Fish':('Fish','Fish')}
cur=None; got={}
for l in lines:
    m=re.match(r'^(\S+)\s+Dive Count$',l)
    if m and m.group(1) in groups: cur=m.group(1); got.setdefault(cur,[]); continue
    if l.startswith('Logbook ') and '[User' in l: continue
    m=re.match(r'^(.*\S)\s{2,}(\d+)$',l)
    if cur and m: got[cur].append((m.group(1),m.group(2)))
    elif cur and l in ('Logbook','Nitrox Dives','Dive Site','Buddies','Conditions','Gear','Activities','Type','Fish'): cur=None
bad=0
for g,(sec,key) in groups.items():
    exp=[(e[key],str(e['Dive Count'])) for e in st.get(sec,{}).get(key,[])]
    if got.get(g,[])!=exp:
        bad+=1; print(g,'MISMATCH',len(got.get(g,[])),len(exp)); 
        for a,b in zip(got.get(g,[]),exp):
            if a!=b: print('  ',a,b); break
    else: print(g,'ok',len(exp))
nt=[l for l in lines if 'with Nitrox' in l]; print('nitrox',nt,st['Gas/Tank'])
lb=[l for l in lines if re.match(r'^(All|\d+ \.\.\. \d+ m|>\d+ m)\s',l)]
exp=['%s %s %s %s %s'%(e['Depth Range'],e['Dive Count'],e['Dive Time'].strip(),e['Average'].strip(),e['Sum of Depths']) for e in st['Logbook']]
gotl=[re.sub(r'\s{2,}',' ',l) for l in lb]
print('logbook', 'ok' if gotl==exp else 'MISMATCH', len(gotl), len(exp))
if gotl!=exp:
    for a,b in zip(gotl,exp):
        if a!=b: print('  ',a,'|',b)
