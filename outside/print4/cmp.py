#!/usr/bin/env python3
# cmp.py DIR LOGBOOK DIVES... : compare printed values (profile/logpage, with and without --window) with sqlcipher and diveviewdump
import json,sys,subprocess,math
D,L=sys.argv[1],sys.argv[2]; dives=[int(x) for x in sys.argv[3:]]
q="select DiveNumber, Intvl*1440, DiveTime*1440, MaxDepth, MinWaterTemperature, PStart, PEnd, O2Fraction, Immersion*1440, OutTime*1440 from Dives"
out=subprocess.run(['bash','-c',f"printf \"PRAGMA key='Kq7Rw2Nf8Lz4';PRAGMA cipher_page_size=4096;\\n.mode list\\n{q};\\n\" | sqlcipher {L} | grep -a -v '^ok$'"],capture_output=True,text=True).stdout
db={}
for l in out.splitlines():
    v=l.split('|'); 
    try: db[int(v[0])]=[float(x) if x!='' else None for x in v[1:]]
    except: pass
def items(f):
    try: d=json.load(open(f))
    except Exception as e: return {'ERR':[str(e)]}
    r={}
    for i in d:
        if i.get('text') is not None: r.setdefault(i['item'],[]).append(i['text'])
    return r
def g(r,k): return (r.get(k) or [None])[0]
def hm(m): 
    m=round(m); return f"{m//60:2d}:{m%60:02d}"
bad=0
for n in dives:
  iv,dt,md,wt,ps,pe,o2,im,ot=db[n]
  for u in 'mi':
    dv=json.load(open(f'{D}/dv-{u}-{n}.json'))
    lab=dv.get('readout',{}).get('labels',{})
    exp_d = f"{md:.1f} m" if u=='m' else f"{round(md/0.3048)} ft"
    exp_t = (f"{wt:.1f} °C" if u=='m' else f"{wt*1.8+32:.1f} °F") if wt is not None and wt>-100 else '---'
    dp=(ps-pe) if ps else 0
    exp_p = (f"{round(dp)} bar" if u=='m' else f"{round(dp*14.5038)} psi")
    exp_iv = '---' if iv is None or iv<0 else hm(iv)
    for r in ('profile','profile--window','logpage','logpage--window'):
      p=items(f'{D}/{r}-{u}-{n}.json')
      if r.startswith('profile'):
        chk={'LBMaxDepth':exp_d,'LBDiveTime':str(round(dt)),'QRLabelAvDepth':lab.get('average_depth'),'QRLabelCNS':'CNS: '+str(lab.get('cns')),
             'QRLabelSL':lab.get('mb_level'),'QRDBTextDP':exp_p,'QRDBTextO2':f"{round(o2)} %",'LBIntvl':exp_iv.strip() ,'DBNumber':str(n)}
      else:
        chk={'QRDBMxDep':exp_d,'QRLabelDiveTm':f"{round(dt)} min",'QRDBWaterTemp':exp_t,'QRDBText19':exp_p,'QRDBText17':f"{round(o2)} %",'QRDBInterval':exp_iv.strip(),'QRLabellSafetyL':lab.get('mb_level'),'QRDBNumber':str(n)}
      for k,e in chk.items():
        got=g(p,k)
        if got is None or e is None or got.strip()!=e.strip():
          # allow pressure rounding off by 1
          print(f"dive {n} {u} {r} {k}: printed {got!r} expected {e!r}"); bad+=1
print('mismatches',bad)
