import json,sys
def load(f):
    d=json.load(open(f))['dives']; return {(x.get('DiveComputerType'),x.get('DiveComputerNumber'),x.get('DiveTimeCounter'),x.get('Date')): x for x in d}
a=load(sys.argv[1]); ign=set(sys.argv[3].split(',')) if len(sys.argv)>3 else set()
b=load(sys.argv[2]); print('==',sys.argv[2],len(a),len(b))
for k in sorted(set(a)|set(b),key=str):
    x=a.get(k); y=b.get(k)
    if x is None: print('ONLY NEW',k,y.get('DiveNumber'),json.dumps(y.get('Remarks'))); continue
    if y is None: print('ONLY OLD',k); continue
    ks=[c for c in sorted(set(x)|set(y)) if x.get(c)!=y.get(c) and c not in ign]
    if ks: print(k, x.get('DiveNumber'),'->',y.get('DiveNumber'))
    for c in ks: print('   ',c, json.dumps(x.get(c),ensure_ascii=False)[:200], '=>', json.dumps(y.get(c),ensure_ascii=False)[:200])
