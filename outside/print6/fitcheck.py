import json,sys,subprocess,re,html
# each text item: do the PDF words drawn in its row band lie within its rectangle? (values cut or spilling)
def words(pdf):
    x=subprocess.run(['pdftotext','-bbox',pdf,'-'],capture_output=True,text=True).stdout
    out={}
    for pi,p in enumerate(x.split('<page ')[1:],1):
        out[pi]=[(float(a)*25.4/72,float(b)*25.4/72,float(c)*25.4/72,float(d)*25.4/72,html.unescape(t)) for a,b,c,d,t in re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',p)]
    return out
for js in sys.argv[1:]:
    pdf=js[:-5]+'.pdf'; W=words(pdf); d=json.load(open(js)); bad=[]
    for it in d:
        if it['kind'] not in ('field','label') or not it['text'].strip() or '\n' in it['text']: continue
        toks=it['text'].split()
        for w in W.get(it['page'],[]):
            cy=(w[1]+w[3])/2
            if not (it['top']-0.5<=cy<=it['bottom']+0.5): continue
            if w[4] not in toks: continue
            if w[0]>=it['left']-0.5 and w[0]<=it['right']:
                if w[2]>it['right']+0.4 and w[0]<it['right']-0.5: bad.append((it['item'],it['text'][:30],round(it['left'],1),round(it['right'],1),w[4],round(w[0],1),round(w[2],1)))
    if bad:
        print(js,len(bad)); [print('   ',b) for b in bad[:5]]
