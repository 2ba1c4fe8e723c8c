# cmp.py SCAN.jsonl... : scan.sh readouts, metric against imperial field by field (depths, temperatures converted; the rest equal)
import json,sys
FT=3.28084
def f(c): return c*9/5+32
for fn in sys.argv[1:]:
  for line in open(fn):
    r=json.loads(line); c=r['c']; m=r['m']['readout']; i=r['i']['readout']
    lt=m['display']['lcd_type']
    out=[]
    for sec in m['display']:
      if sec=='lcd_type': continue
      a=m['display'][sec]; b=i['display'][sec]
      for k in ('Depth','MaxDepth','AvgDepth','Mod','HeldDepth','DepthLimit'):
        if k in a and a[k] is not None and b[k] is not None and abs(a[k]*FT-b[k])>0.6+0.002*abs(b[k]):
          out.append(f'{sec}.{k} m={a[k]} ft={b[k]}')
      if 'Temperature' in a and a['Temperature'] is not None and abs(f(a['Temperature'])-b['Temperature'])>1.0:
          out.append(f"{sec}.Temp c={a['Temperature']} f={b['Temperature']}")
      for k in a:
        if k not in ('Depth','MaxDepth','AvgDepth','Mod','HeldDepth','DepthLimit','Temperature','DepthUnit','StopDepth','TankPressure','PressureUnit','FahrenheitUnit','PdisDepth','InfoMode') and a[k]!=b[k]:
          out.append(f'{sec}.{k} m={a[k]} i={b[k]}')
    la=m['labels']; lb=i['labels']
    for k in ('cns','mb_level'):
      if la[k]!=lb[k]: out.append(f'label {k} {la[k]} {lb[k]}')
    if m['panels']!=i['panels']: out.append('panels differ')
    print(fn.split('-')[-1], c, 'lcd',lt, m['display']['Orvisto']['Depth'], la['average_depth'], lb['average_depth'], ';'.join(out))
