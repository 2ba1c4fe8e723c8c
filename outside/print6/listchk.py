import json,sys,collections
# listchk.py DUMP : logbook list: dive numbers (leftmost detail column) once each, in order; per page header; left-out footer
d=json.load(open(sys.argv[1]))
pages=collections.defaultdict(list)
for i in d: pages[i['page']].append(i)
nums=[];nohdr=[]
for p in sorted(pages):
    its=pages[p]
    det=[i for i in its if i['band'].startswith('Detail') and i['kind']=='field']
    if not det: continue
    lm=min(i['left'] for i in det)
    nums+=[i['text'] for i in sorted([i for i in det if i['left']==lm],key=lambda i:i['top'])]
    if not any(i['band'].startswith('Title') and i['kind']=='label' and i['text']=='Number' for i in its): nohdr.append(p)
ints=[int(x) for x in nums]
print(sys.argv[1],'pages',len(pages),'rows',len(nums),'unique',len(set(nums)),'order ok',ints==sorted(ints,reverse=True),'missing',sorted(set(range(1,max(ints)+1))-set(ints))[:5],'pages w/o header',nohdr[:5])
lo=set(i['text'].replace('\n',' ') for i in d if i['band']=='LeftOutBand2'); print('  leftout:',lo)
