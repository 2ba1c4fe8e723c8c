import json,sys,collections
# stcmp.py DUMP.json LOGSTATS.json : statistics report rows (in page/top order) against logstats, per group; Logbook rows; nitrox text
d=json.load(open(sys.argv[1])); s=json.load(open(sys.argv[2]))
d.sort(key=lambda i:(i['page'],i['top'],i['left']))
groups={'Location':('Locations','Location'),'Site':('Locations','Site'),'Platform':('Locations','Platform'),'Water':('Locations','Water'),'Bottom':('Locations','Bottom'),
 'Buddy':('Buddies','Buddy'),'Weather':('Conditions','Weather'),'Surface':('Conditions','Surface'),'Underwater':('Conditions','Underwater'),
 'Suit':('Gear','Suit'),'Gear':('Gear','Gear'),'Activity':('Activities','Activity'),'Type':('Type','Type'),'Fish':('Fish','Fish')}
bad=0
for g,(sec,key) in groups.items():
    rows=collections.OrderedDict()
    for i in d:
        if i['band']==g+'Row' and i['kind']!='shape':
            k=(i['page'],round(i['top'],2))
            rows.setdefault(k,{})[i['item'][len(g):]]=i['text']
    got=[(r.get('Text','').replace('\n',''),r.get('Count','')) for r in rows.values()]
    exp=[(e[key],str(e['Dive Count'])) for e in s.get(sec,{}).get(key,[])]
    hdrs=[i for i in d if i['band']==g+'Header']
    if got!=exp:
        bad+=1; print(g,'MISMATCH got',len(got),'exp',len(exp))
        for a,b in zip(got,exp):
            if a!=b: print('   ',a,b); break
        if len(got)!=len(exp): print('   extra/missing', got[len(exp):][:3], exp[len(got):][:3])
    else: print(g,'ok',len(got), 'headers',len(hdrs))
lb=collections.OrderedDict()
for i in d:
    if i['band']=='LogbookRow' and i['kind']!='shape': lb.setdefault((i['page'],round(i['top'],2)),[]).append(i['text'])
cols=['Depth Range','Dive Count','Dive Time','Average','Sum of Depths']
exp=[[str(e.get(c,'')) for c in cols] for e in s['Logbook']]
got=list(lb.values())
print('Logbook', 'ok' if got==exp else 'MISMATCH', len(got), len(exp))
if got!=exp:
    for a,b in zip(got,exp):
        if a!=b: print('   ',a,b)
nt=[i['text'] for i in d if i['item']=='QRLabelNitroxText']
print('Nitrox', nt, s.get('Gas/Tank'))
