#!/usr/bin/env python3
"""Independent reference for Fathomlog's statistics and dive selection.

ref.py stats LOGBOOK [--ft] [--sel CRITERIA.json]   -> JSON like logstats
ref.py sel LOGBOOK CRITERIA.json                     -> dive numbers newest first
ref.py cmp LOGBOOK LOGSTATS_JSON [--ft] [--sel C]    -> differences between logstats output and ref
Reads the logbook with the sqlcipher command-line program only.
"""
import json, math, subprocess, sys, datetime

KEY = 'Kq7Rw2Nf8Lz4'
import os
HALFOPEN = os.environ.get('HALFOPEN') == '1'


def rows(db, sql):
    import csv, io
    inp = "PRAGMA key = '%s';\nPRAGMA cipher_page_size = 4096;\n.headers on\n.mode csv\n.nullvalue <NULL>\n%s\n" % (KEY, sql)
    p = subprocess.run(['sqlcipher', db], input=inp, capture_output=True, text=True)
    if p.stderr.strip():
        raise RuntimeError(p.stderr)
    out = p.stdout
    if out.startswith('ok'):
        out = out.split('\n', 1)[1]
    rd = list(csv.reader(io.StringIO(out)))
    if not rd:
        return []
    hdr = rd[0]
    res = []
    for r in rd[1:]:
        o = {}
        for k, v in zip(hdr, r):
            if v == '<NULL>':
                o[k] = None
            elif k in ('Text', 'Remarks'):
                o[k] = v
            else:
                try:
                    o[k] = int(v)
                except ValueError:
                    try:
                        o[k] = float(v)
                    except ValueError:
                        o[k] = v
        res.append(o)
    return res


def load(db):
    d = {}
    d['Dives'] = rows(db, 'SELECT Idx,DiveNumber,Date,DiveTime,MaxDepth,O2Fraction,O2Fraction2,O2Fraction3,'
                          'SiteIdx,SuitIdx,WeatherIdx,SurfaceIdx,UnderwaterIdx,Remarks FROM Dives;')
    for t in ['Site', 'Location', 'Water', 'Platform', 'Bottom', 'Weather', 'Surface', 'Underwater', 'Suit',
              'Gear', 'Activity', 'Type', 'Fish', 'Buddy']:
        cols = 'Idx,Text' + (',LocationIdx,WaterIdx,PlatformIdx,BottomIdx' if t == 'Site' else '')
        d[t] = rows(db, 'SELECT %s FROM %s;' % (cols, t))
    for t in ['Buddy', 'Gear', 'Activity', 'Type', 'Fish']:
        d[t + 'Relation'] = rows(db, 'SELECT DiveIdx,Idx FROM %sRelation;' % t)
    return d


def hm(days):
    if days is None:
        days = 0.0
    a = days * 24 + 1 / 120
    h = math.floor(a)
    m = math.floor((a - h) * 60)
    return '%2d:%02d' % (h, m)


def stats(d, shown, ft=False):
    """shown: set of dive numbers in the current list (all dives: None)."""
    dives = d['Dives']
    if shown is None:
        inlist = lambda dv: True
    else:
        inlist = lambda dv: dv['DiveNumber'] in shown
    U = ' ft' if ft else ' m'
    f = 3.2808398950131235 if ft else 1.0
    step = 30 if ft else 10
    top = 1800 if ft else 600

    def row(label, sel):
        n = len(sel)
        tt = [x['DiveTime'] for x in sel if x['DiveTime'] is not None]
        md = [x['MaxDepth'] for x in sel if x['MaxDepth'] is not None]
        s = sum(tt) if tt else None
        avg = s / len(tt) if tt else None
        sd = sum(md) if md else 0.0
        return {'Depth Range': label, 'Dive Count': n, 'Dive Time': hm(s), 'Average': hm(avg),
                'Sum of Depths': ('%.0f ft' % (sd / 0.3048)) if ft else ('%.1f m' % sd)}

    lb = [row('All', [x for x in dives if inlist(x)])]
    for i in range(12):
        lo, hi = i * step, (i + 1) * step
        a, b = lo / f, hi / f - 0.000001
        a = float('%.15g' % a); b = float('%.15g' % b)
        if HALFOPEN:
            a, b = lo / f, hi / f
            sel_ = [x for x in dives if inlist(x) and x['MaxDepth'] is not None and a <= x['MaxDepth'] < b]
        else:
            sel_ = [x for x in dives if inlist(x) and x['MaxDepth'] is not None and a <= x['MaxDepth'] <= b]
        lb.append(row('%d ... %d%s' % (lo, hi, U), sel_))
    a, b = float('%.15g' % (12 * step / f)), float('%.15g' % (top / f))
    lb.append(row('>%d%s' % (12 * step, U),
                  [x for x in dives if inlist(x) and x['MaxDepth'] is not None and a <= x['MaxDepth'] and (HALFOPEN or x['MaxDepth'] <= b)]))

    byidx = lambda t: {r['Idx']: r for r in d[t]}
    site = byidx('Site')

    def count(name, key):
        c = {}
        for x in dives:
            if not inlist(x):
                continue
            k = key(x)
            if k is None:
                continue
            c[k] = c.get(k, 0) + 1
        return sorted([{name: k, 'Dive Count': v} for k, v in c.items()], key=lambda r: (str(r[name]), r['Dive Count']))

    def site_attr(t):
        tb = byidx(t)
        def k(x):
            s = site.get(x['SiteIdx'])
            if s is None:
                return None
            r = tb.get(s[t + 'Idx'])
            return None if r is None else r['Text']
        return k

    def dive_attr(t, col):
        tb = byidx(t)
        return lambda x: (tb[x[col]]['Text'] if x[col] in tb else None)

    def rel(t):
        tb = byidx(t)
        c = {}
        dv = {x['Idx']: x for x in dives}
        for r in d[t + 'Relation']:
            x = dv.get(r['DiveIdx'])
            if x is None or not inlist(x) or r['Idx'] not in tb:
                continue
            k = tb[r['Idx']]['Text']
            c[k] = c.get(k, 0) + 1
        return sorted([{t: ('' if k is None else k), 'Dive Count': v} for k, v in c.items()], key=lambda r: (str(r[t]), r['Dive Count']))

    def o2(v):
        return v is not None and v > 21
    res = {
        'Logbook': lb,
        'Locations': {'Location': count('Location', site_attr('Location')),
                      'Site': count('Site', dive_attr('Site', 'SiteIdx')),
                      'Water': count('Water', site_attr('Water')),
                      'Platform': count('Platform', site_attr('Platform')),
                      'Bottom': count('Bottom', site_attr('Bottom'))},
        'Buddies': {'Buddy': rel('Buddy')},
        'Conditions': {'Weather': count('Weather', dive_attr('Weather', 'WeatherIdx')),
                       'Surface': count('Surface', dive_attr('Surface', 'SurfaceIdx')),
                       'Underwater': count('Underwater', dive_attr('Underwater', 'UnderwaterIdx'))},
        'Gas/Tank': {'Nitrox Dives': sum(1 for x in dives if inlist(x) and (o2(x['O2Fraction']) or o2(x['O2Fraction2']) or o2(x['O2Fraction3'])))},
        'Gear': {'Gear': rel('Gear'), 'Suit': count('Suit', dive_attr('Suit', 'SuitIdx'))},
        'Activities': {'Activity': rel('Activity')},
        'Type': {'Type': rel('Type')},
        'Fish': {'Fish': rel('Fish')},
    }
    return res


# ---------------- selection -----------------
def parse_num(s, kind, unit):
    """Reads a dive time (kind 't', minutes) or depth (kind 'd', metres or feet per unit). Returns value or raises."""
    if isinstance(s, (int, float)) and not isinstance(s, bool):
        if s < 0:
            raise ValueError('negative')
        return float(s)
    s = s.strip(' \t\r\n')
    import re
    if kind == 't':
        m = re.fullmatch(r'(\d+)\s*(?::|h)\s*(\d*)\s*', s)
        if m:
            h = int(m.group(1)); mi = int(m.group(2) or 0)
            if mi >= 60:
                raise ValueError('min>=60')
            return h * 60 + mi
        m = re.fullmatch(r'(\d+)\s*h', s)
        if m:
            return int(m.group(1)) * 60
        m = re.fullmatch(r'([0-9.,]+)\s*(min)?', s)
    else:
        m = re.fullmatch(r'([0-9.,]+)\s*(m|ft)?', s)
    if not m:
        raise ValueError('unreadable ' + s)
    num = m.group(1)
    v = float(num.replace(',', '.')) if num.count(',') + num.count('.') <= 1 else None
    if v is None:
        raise ValueError('grouped ' + num)
    if kind == 'd' and m.group(2) and m.group(2) != unit:
        v = v * 0.3048 if m.group(2) == 'ft' else v / 0.3048
        return ('other', v)
    return v


def hu(x):
    return math.floor(x + 0.5 + 1e-9)


def shown_depth(md, unit):
    return hu(md * 10) / 10 if unit == 'm' else hu(md / 0.3048)


def select(d, crit):
    dives = d['Dives']
    unit = crit.get('Length unit', 'm')
    keep = {x['Idx']: x for x in dives}
    any_c = False
    for k, v in crit.items():
        if k == 'Length unit':
            continue
        any_c = True
        if k == 'Number':
            nums = sorted(set(x['DiveNumber'] for x in dives))
            a = v.get('From', nums[0]); b = v.get('To', nums[-1])
            if b < a:
                b = a
            keep = {i: x for i, x in keep.items() if a <= x['DiveNumber'] <= b}
        elif k == 'Date':
            def dn(s):
                return (datetime.date.fromisoformat(s) - datetime.date(1899, 12, 30)).days
            a = dn(v['From']) if 'From' in v else (datetime.date.today() - datetime.date(1899, 12, 30)).days
            b = dn(v['To']) if 'To' in v else a
            if b < a:
                b = a
            keep = {i: x for i, x in keep.items() if x['Date'] is not None and a <= math.floor(x['Date']) <= b}
        elif k == 'Dive Time':
            a = parse_num(v['From'], 't', unit) if v.get('From', '') != '' else 0
            b = parse_num(v['To'], 't', unit) if v.get('To', '') != '' else a
            if b < a:
                b = a
            keep = {i: x for i, x in keep.items() if x['DiveTime'] is not None and a <= hu(x['DiveTime'] * 1440) <= b}
        elif k == 'Max Depth':
            def conv(s):
                r = parse_num(s, 'd', unit)
                if isinstance(r, tuple):
                    return shown_depth(r[1] if unit == 'm' else r[1], unit) if False else (hu(r[1] * 10) / 10 if unit == 'm' else hu(r[1]))
                return r
            a = conv(v['From']) if v.get('From', '') != '' else 0
            b = conv(v['To']) if v.get('To', '') != '' else a
            if b < a:
                b = a
            keep = {i: x for i, x in keep.items() if x['MaxDepth'] is not None and a - 1e-9 <= shown_depth(x['MaxDepth'], unit) <= b + 1e-9}
        elif k in ('Location', 'Platform', 'Water', 'Bottom'):
            ids = {r['Idx'] for r in d[k] if r['Text'] == v}
            site = {r['Idx']: r for r in d['Site']}
            keep = {i: x for i, x in keep.items() if x['SiteIdx'] in site and site[x['SiteIdx']][k + 'Idx'] in ids}
        elif k in ('Site', 'Weather', 'Surface', 'Underwater', 'Suit'):
            ids = {r['Idx'] for r in d[k] if r['Text'] == v}
            keep = {i: x for i, x in keep.items() if x[k + 'Idx'] in ids}
        elif k in ('Buddies', 'Gear', 'Activities', 'Type', 'Fish'):
            t = {'Buddies': 'Buddy', 'Activities': 'Activity'}.get(k, k)
            for txt in v:
                ids = {r['Idx'] for r in d[t] if r['Text'] == txt}
                linked = {r['DiveIdx'] for r in d[t + 'Relation'] if r['Idx'] in ids}
                keep = {i: x for i, x in keep.items() if i in linked}
        elif k == 'Remarks':
            def has(r):
                if r is None or r == '':
                    return False
                return v.lower() in r.lower() if v else True
            keep = {i: x for i, x in keep.items() if has(x['Remarks'])}
        else:
            raise ValueError(k)
    if not any_c:
        return []
    return sorted((x['DiveNumber'] for x in keep.values()), reverse=True)


def main():
    a = sys.argv[1:]
    cmd, db = a[0], a[1]
    ft = '--ft' in a
    d = load(db)
    sel = None
    if '--sel' in a:
        crit = json.load(open(a[a.index('--sel') + 1]))
        sel = set(select(d, crit))
    if cmd == 'stats':
        print(json.dumps(stats(d, sel, ft), indent=1, sort_keys=True, ensure_ascii=False))
    elif cmd == 'sel':
        for n in select(d, json.load(open(a[2]))):
            print(n)
    elif cmd == 'cmp':
        got = json.load(open(a[2]))
        exp = stats(d, sel, ft)
        ndiff = 0
        # normalise attribute lists to sorted-by-text
        def norm(o):
            if isinstance(o, list) and o and isinstance(o[0], dict) and 'Depth Range' not in o[0]:
                name = [k for k in o[0] if k != 'Dive Count'][0]
                return sorted(o, key=lambda r: (r[name] is not None, r[name] or ""))
            return o
        for page in sorted(set(exp) | set(got)):
            e, g = exp.get(page), got.get(page)
            if isinstance(e, dict):
                for kk in sorted(set(e) | set(g or {})):
                    ee, gg = norm(e.get(kk)), norm((g or {}).get(kk))
                    if ee != gg:
                        ndiff += 1
                        print('DIFF', page, kk, '\n  exp', json.dumps(ee, ensure_ascii=False)[:600], '\n  got', json.dumps(gg, ensure_ascii=False)[:600])
            elif e != g:
                for i, (x, y) in enumerate(zip(e, g or [])):
                    if x != y:
                        ndiff += 1
                        print('DIFF', page, i, '\n  exp', x, '\n  got', y)
                if len(e) != len(g or []):
                    ndiff += 1
                    print('DIFF', page, 'rows', len(e), len(g or []))
        print('differences:', ndiff)


if __name__ == '__main__':
    main()
