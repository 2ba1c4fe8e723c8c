import json,sys,struct,subprocess
j=json.loads(subprocess.run(['/work/outside/bin/asdlist','--json',sys.argv[1]],capture_output=True).stdout)
F=[(16,'I','counter'),(28,'B','rep'),(42,'H','maxdepth cm'),(44,'H','divetime min'),(46,'h','minwater .1C'),(48,'H','O2 1'),(50,'H','interval min'),(54,'H','p1s/128'),(56,'H','p1e/128'),(58,'H','alt'),(60,'H','ppo2 1'),(62,'H','depthlim'),(64,'H','tanklim'),(66,'H','reserve'),(72,'H','desat'),(74,'H','nofly'),(129,'H','O2 2'),(131,'H','O2 3'),(133,'H','p2s'),(135,'H','p2e'),(137,'H','p3s'),(139,'H','p3e'),(141,'H','ppo2 2'),(143,'H','ppo2 3'),(145,'H','145'),(151,'H','ind1'),(153,'H','ind2'),(155,'H','ind3')]
for e in j['entries']:
    h=bytes.fromhex(e['header'])
    print(e['date'], ' '.join('%s=%s'%(n, struct.unpack_from('<'+t,h,o)[0]) for o,t,n in F))
