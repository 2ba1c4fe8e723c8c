#!/bin/bash
# roundtrip.sh BINDIR : window runner on display :45 (start it first: ${XSESSION:-xsession} start 45)
#  1. logbook export (all dives) of p/rich0.flb into a new file, compared with dump.py
#  2. CE export, then CE import into an empty logbook, differences listed per dive
#  3. logbook import while sqlcipher holds an exclusive lock (the program must stay running)
# Needs p/rich0.flb (the enriched demo logbook) and p/empty.flb (mklogbook of data/schema.sql).
B=${1:-${BIN:-build/debug/bin}}; cd ${OUTSIDE:-/tmp/fathomlog-outside}/exchange3; . ./env.sh; B=${1:-$B}; . ./gui.sh
cp p/rich0.flb p/rt_src.flb; rm -f p/rt_out.flb p/rt_out.asd
gstart $W/p/rt_src.flb; gselall; gexp 0 $W/p/rt_out.flb; gwait rt_m1.png; gselall; gexp 1 $W/p/rt_out.asd; gwait rt_m2.png; gstop
python3 dump.py p/rt_src.flb > p/rt_src.json; python3 dump.py p/rt_out.flb > p/rt_out.json; echo "== logbook copy differences"; diff p/rt_src.json p/rt_out.json | head -20
cp p/empty.flb p/rt_ce.flb; gstart $W/p/rt_ce.flb; gimp 2 $W/p/rt_out.asd; gwait rt_m3.png; gstop; python3 dump.py p/rt_ce.flb > p/rt_ce.json
python3 - <<'P'
import json
a=json.load(open('p/rt_src.json'))['dives']; b=json.load(open('p/rt_ce.json'))['dives']
print('== CE round trip', len(a), len(b))
for x,y in zip(a,b): print(x['DiveNumber'], [k for k in sorted(set(x)|set(y)) if x.get(k)!=y.get(k)])
P
echo "== import under a lock"; cp p/rich0.flb p/rt_lk.flb; gstart $W/p/rt_lk.flb
(printf "PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\nBEGIN EXCLUSIVE;\nselect 1;\n"; sleep 30; printf "COMMIT;\n") | sqlcipher p/rt_lk.flb >/dev/null 2>&1 &
sleep 1; gimp 0 $W/p/rich0.flb; gwait rt_m4.png; sleep 1; gwait rt_m5.png; sleep 2
kill -0 $(cat fl.pid) 2>/dev/null && echo "program still running" || echo "PROGRAM ENDED after the import failed under a lock"
gstop; wait
