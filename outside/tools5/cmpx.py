import openpyxl,sys,csv
# cmpx.py XLSX SHEET PDTXT
wb=openpyxl.load_workbook(sys.argv[1]); ws=wb[sys.argv[2]]
L=open(sys.argv[3]).read().splitlines(); hdr=L[1].split('\t'); rows=[dict(zip(hdr,l.split('\t'))) for l in L[2:]]
fam=L[0]
xr=[[c.value for c in r] for r in ws.iter_rows(min_row=3)]
bad=0
p0=float(rows[0]['pressure'])
for i,(x,r) in enumerate(zip(xr,rows)):
    t=x[0].total_seconds() if x[0] is not None else None
    d1=(float(r['pressure'])-p0)/100; d2=(float(r['pressure'])-p0)/102.5
    exp=[float(r['time_s']), None, float(r['temp']), float(r['tank_p']), float(r['rbt'])]
    probs=[]
    if t is None or abs(t-exp[0])>0.01: probs.append(('t',t,exp[0]))
    if x[1] is None or (abs(x[1]-d1)>0.006 and abs(x[1]-d2)>0.006): probs.append(('d',x[1],d1,d2,r['depth']))
    if x[2] is None or abs(x[2]-exp[2])>0.51: probs.append(('T',x[2],exp[2]))
    if len(x)>3 and x[3] is not None and abs(x[3]-exp[3])>1.0: probs.append(('P',x[3],exp[3]))
    if len(x)>4 and x[4] is not None and abs(x[4]-exp[4])>0.01: probs.append(('R',x[4],exp[4]))
    if probs:
        bad+=1
        if bad<=5: print(i,probs)
print(sys.argv[2], fam[:40], 'xlsx rows',len(xr),'samples',len(rows),'bad',bad, 'cols', ws.max_column, [c.value for c in ws[1]])
