import sys,subprocess,re,html
# words whose boxes overlap each other, or run past the page edge, from pdftotext -bbox
for pdf in sys.argv[1:]:
    x=subprocess.run(['pdftotext','-bbox',pdf,'-'],capture_output=True,text=True).stdout
    pages=x.split('<page ')[1:]
    for pi,p in enumerate(pages,1):
        m=re.match(r'width="([\d.]+)" height="([\d.]+)"',p); W,H=float(m.group(1)),float(m.group(2))
        ws=[(float(a),float(b),float(c),float(d),html.unescape(t)) for a,b,c,d,t in re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>',p)]
        res=[]
        for w in ws:
            if w[0]<0 or w[1]<0 or w[2]>W+0.5 or w[3]>H+0.5: res.append(('OFFPAGE',w))
        for i in range(len(ws)):
            for j in range(i+1,len(ws)):
                a,b=ws[i],ws[j]
                ox=min(a[2],b[2])-max(a[0],b[0]); oy=min(a[3],b[3])-max(a[1],b[1])
                ha=a[3]-a[1]; hb=b[3]-b[1]
                if ox>0.8 and oy>0.35*min(ha,hb): res.append(('OVERLAP',a[4],b[4],round(a[0]*25.4/72,1),round(a[1]*25.4/72,1)))
        if res:
            print(pdf,'page',pi,len(res))
            for r in res[:8]: print('   ',r)
