import json,sys
# report text items whose rectangles overlap on the same page (>0.3 mm both ways)
for f in sys.argv[1:]:
    d=json.load(open(f))
    t=[i for i in d if i['kind'] in ('label','field','memo') and i['text'].strip()]
    out=[]
    for a in range(len(t)):
        for b in range(a+1,len(t)):
            A,Bb=t[a],t[b]
            if A['page']!=Bb['page']: continue
            ox=min(A['right'],Bb['right'])-max(A['left'],Bb['left'])
            oy=min(A['bottom'],Bb['bottom'])-max(A['top'],Bb['top'])
            if ox>0.3 and oy>0.3: out.append((A['page'],A['item'],repr(A['text'][:25]),Bb['item'],repr(Bb['text'][:25]),round(ox,2),round(oy,2)))
    if out:
        print(f,len(out))
        for o in out[:6]: print('   ',o)
