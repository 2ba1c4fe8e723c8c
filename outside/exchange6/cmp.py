import json,sys
a=json.load(open(sys.argv[1]))['dives']
for f in sys.argv[2:]:
    b=json.load(open(f))['dives']
    print('==',f,len(a),len(b))
    for x,y in zip(a,b):
        ks=[k for k in sorted(set(x)|set(y)) if x.get(k)!=y.get(k)]
        print(x.get('DiveNumber'), y.get('DiveNumber'))
        for k in ks: print('   ',k, json.dumps(x.get(k),ensure_ascii=False)[:300], '=>', json.dumps(y.get(k),ensure_ascii=False)[:300])
