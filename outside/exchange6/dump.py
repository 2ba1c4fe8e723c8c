#!/usr/bin/env python3
# dump.py LOGBOOK : every dive with all its columns, links resolved to texts, relations, markers, pictures
import subprocess, json, sys, hashlib
import sqlite3
CONN = {}
def conn(db):
    if db not in CONN:
        inp = "PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\n.dump\n"
        sql = subprocess.run(['sqlcipher', db], input=inp.encode(), capture_output=True).stdout.decode('utf-8', 'surrogateescape')
        c = sqlite3.connect(':memory:'); c.create_collation('FLTEXT', lambda a, b: (a > b) - (a < b))
        c.executescript(sql.replace('ok\n', '', 1) if sql.startswith('ok') else sql)
        c.row_factory = sqlite3.Row
        CONN[db] = c
    return CONN[db]
def cols(db, t):
    info = conn(db).execute(f"pragma table_info('{t}')").fetchall()
    return ', '.join((f'hex("{c[1]}") as "{c[1]}"' if 'BLOB' in (c[2] or '').upper() else f'"{c[1]}"') for c in info)
def q(db, sql):
    return [dict(r) for r in conn(db).execute(sql).fetchall()]
db = sys.argv[1]
skip = set(sys.argv[2].split(',')) if len(sys.argv) > 2 else set()
def tbl(t): return {r['Idx']: r for r in q(db, f"select {cols(db,t)} from {t};")}
L = {t: tbl(t) for t in ['Site','Location','Water','Platform','Bottom','Suit','Weather','Surface','Underwater','Tank','TankType','Buddy','Gear','Activity','Type','Fish','Wreck']}
def txt(t, i):
    r = L[t].get(i)
    return None if r is None else r.get('Text')
def site(i):
    r = L['Site'].get(i)
    if r is None: return ('MISSING', i)
    d = {k: v for k, v in r.items() if k not in ('Idx','LocationIdx','WaterIdx','PlatformIdx','BottomIdx')}
    d['Location'] = txt('Location', r['LocationIdx']); d['Water'] = txt('Water', r['WaterIdx'])
    d['Platform'] = txt('Platform', r['PlatformIdx']); d['Bottom'] = txt('Bottom', r['BottomIdx'])
    d['Wrecks'] = sorted([json.dumps({k: v for k, v in w.items() if k not in ('Idx','SiteIdx')}, sort_keys=True) for w in L['Wreck'].values() if w['SiteIdx'] == i])
    d['Pics'] = sorted([(p['Text'], p['h']) for p in q(db, f"select Text, hex(Picture) h from SitePictures where SiteIdx={i};")])
    d['WreckPics'] = sorted([(p['Text'], hashlib.md5(p['h'].encode()).hexdigest()) for p in q(db, f"select WreckPictures.Text, hex(Picture) h from WreckPictures join Wreck on Wreck.Idx=WreckIdx where Wreck.SiteIdx={i};")])
    d['Pics'] = [(a, hashlib.md5(b.encode()).hexdigest()) for a, b in d['Pics']]
    return d
def tank(i):
    r = L['Tank'].get(i)
    if r is None: return ('MISSING', i)
    d = {k: v for k, v in r.items() if k not in ('Idx','TankTypeIdx')}; d['TankType'] = txt('TankType', r['TankTypeIdx']); return d
dives = q(db, "select "+cols(db,'Dives')+", hex(Log) hLog, hex(Profile) hProfile from Dives order by Date+Immersion, DiveTimeCounter;")
out = []
for d in dives:
    i = d['Idx']
    e = {}
    for k, v in d.items():
        if k in ('Idx','Log','Profile') or k in skip: continue
        if k in ('hLog','hProfile'): e[k] = hashlib.md5((v or '').encode()).hexdigest() + ':%d' % (len(v or '')//2); continue
        if k == 'SiteIdx': e['Site'] = site(v); continue
        if k in ('Tank1Idx','Tank2Idx','Tank3Idx'): e[k] = tank(v); continue
        if k in ('SuitIdx','WeatherIdx','SurfaceIdx','UnderwaterIdx'):
            t = k[:-3]; r = L[t].get(v); e[t] = None if r is None else {kk: vv for kk, vv in r.items() if kk != 'Idx'}; continue
        e[k] = v
    for t in ['Buddy','Gear','Activity','Type']:
        e[t+'s'] = sorted(json.dumps({k: v for k, v in (L[t].get(r['Idx']) or {'MISSING': r['Idx']}).items() if k not in ('Idx','Picture')}, sort_keys=True) for r in q(db, f"select * from {t}Relation where DiveIdx={i};"))
    e['Fish'] = sorted(json.dumps([txt('Fish', r['Idx']), r['Length'], r['Amount'], r['Shoal'], r['Notes']]) for r in q(db, f"select * from FishRelation where DiveIdx={i};"))
    e['Markers'] = sorted(json.dumps({k: v for k, v in r.items() if k != 'DiveIdx'}, sort_keys=True) for r in q(db, f"select * from Marker where DiveIdx={i};"))
    e['Pictures'] = sorted((r['Text'], hashlib.md5((r['h'] or '').encode()).hexdigest()) for r in q(db, f"select Text, hex(Picture) h from DivePictures where DiveIdx={i};"))
    out.append(e)
u = q(db, "select "+cols(db,'UserName')+" from UserName order by Idx limit 1;")
print(json.dumps({'dives': out, 'user': u}, indent=1, sort_keys=True, ensure_ascii=False))
