#!/bin/bash
# findings.sh BIN_DIR : reruns the reproductions of the tools findings (t-tools). Work folder: ./w2
B=${1:?bin dir}; T=$(cd "$(dirname "$0")" && pwd); W=$T/w2; rm -rf "$W"; mkdir -p "$W"; cd "$W"
export HOME=$T/home XDG_CONFIG_HOME=$W/cfg XDG_DATA_HOME=$T/data XDG_CACHE_HOME=$T/cache XDG_RUNTIME_DIR=$T/run XDG_STATE_HOME=$T/state FATHOMLOG_IRDA_DIR=$T/irda QT_QPA_PLATFORM=offscreen
K="PRAGMA key='Kq7Rw2Nf8Lz4'; PRAGMA cipher_page_size=4096;"
SCHEMA=${SCHEMA:-data/schema.sql}
$B/mklogbook "$SCHEMA" tmpl.flb && $B/mkdemo tmpl.flb Demo.flb $B >/dev/null
echo "== F1 mklogbook overwrites its own schema input (same file / link)"
cp "$SCHEMA" my.sql; md5sum my.sql; $B/mklogbook my.sql my.sql; echo "rc=$?"; md5sum my.sql; file my.sql
echo "== F2 mklogbook / mkwidebook: empty input gives an empty output and status 0"
: > empty; $B/mklogbook empty e.flb; echo "rc=$? size=$(stat -c %s e.flb)"; $B/mkwidebook empty w.flb; echo "rc=$? size=$(stat -c %s w.flb)"
echo "== F3 diveviewdump --partner FIFO hangs"
mkfifo fifo; timeout 15 $B/diveviewdump Demo.flb 1 --partner fifo:1 >/dev/null; echo "rc=$? (124 = hung)"
timeout 15 $B/diveviewdump Demo.flb 1 --partner /dev/zero:1 >/dev/null; echo "rc=$?"
echo "== F4 palmimport: decimal comma / unit stored as another value"
for v in "18,5" "60 ft" "6O"; do printf '<?xml version="1.0"?>\n<UDDF>\n<dive id="q"><date><day>01</day><month>03</month><year>2024</year></date><time><hour>10</hour></time><dive_number>1</dive_number><dive_duration>2700</dive_duration><max_depth>%s</max_depth></dive>\n</UDDF>\n' "$v" > pv.xml
 cp tmpl.flb PV.flb; $B/palmimport PV.flb pv.xml; echo "max_depth '$v' stored: $(sqlcipher PV.flb "$K select MaxDepth from Dives;" | grep -v '^ok$')"; done
echo "== F5 dl7export: dates before 30 Dec 1899 with a time of day written as another day"
$B/dl7export --level 1 --clock 1899-12-29T06:00:00 --zone 0 --install-id 123456789012 Demo.flb o.zxu 1 >/dev/null; head -c 45 o.zxu | cut -d'|' -f5
cp Demo.flb D4.flb; sqlcipher D4.flb "$K update Dives set Date=-1000, Immersion=0.25 where DiveNumber=1;" >/dev/null
$B/dl7export --level 1 --clock 2026-03-14T12:00:00 --zone 0 --install-id 123456789012 D4.flb o.zxu 1 >/dev/null; tr '\r' '\n' < o.zxu | grep -E '^ZD[HT]'; echo "(meant: start 18970404060000, end 18970404063800)"
echo "== F6 dl7export: a dive number given twice is written twice"
$B/dl7export --level 1 --clock 2026-03-14T12:00:00 --zone 0 --install-id 123456789012 Demo.flb o.zxu 1 1; tr '\r' '\n' < o.zxu | grep ^ZDH
echo "== F7 oldlist: truncated Pelagrin logbook -> message but status 0"
python3 $T/mkpgl.py a.pgl; head -c 200 a.pgl > cut.pgl; $B/oldlist cut.pgl; echo "rc=$?"
echo "== F8 profiledecode: bad pre-dive block / unsupported type -> message but status 0; --tanks unchecked"
: > eb; sqlcipher Demo.flb "$K select hex(Profile) from Dives where DiveNumber=1;" | grep -v '^ok$' | xxd -r -p > str1.bin
$B/profiledecode eb str1.bin >/dev/null; echo "rc=$?"; $B/profiledecode --type 99 eb str1.bin > /dev/null; echo "rc=$?"
sqlcipher Demo.flb "$K select hex(Log) from Dives where DiveNumber=1;" | grep -v '^ok$' | xxd -r -p > blk1.bin; $B/profiledecode --tanks a,b blk1.bin str1.bin >/dev/null; echo "--tanks a,b rc=$?"
echo "== F9 dcsim --log/--dump to a FIFO/folder/full disk: accepted; FIFO stops the device"
for o in "--log fifo" "--log $W" "--dump /dev/full"; do ( $B/dcsim --model 17 --dives 2 $o > dc.out 2> dc.err & echo $! > dc.pid ); sleep 1
 timeout 10 python3 - <<'PY'
import socket,glob
p=glob.glob('${OUTSIDE:-/tmp/fathomlog-outside}/tools3/irda/*.LSAP-SEL01')[0]
s=socket.socket(socket.AF_UNIX,socket.SOCK_SEQPACKET); s.connect(p); s.settimeout(3); s.send(b'\x10')
try: print(' answer', s.recv(100))
except Exception as e: print(' no answer', e)
PY
 echo " $o: stderr: $(cat dc.err)"; kill $(cat dc.pid); sleep 0.5; done
echo "== F10 chartpng: size of wrong type/out of range silently replaced; write error without reason"
echo '{"width":1e10,"height":10}' > cj.json; $B/chartpng --json cj.json c.png; echo "rc=$? $(file c.png | cut -d, -f2)"
echo '{"width":"300","height":200.5}' > cj.json; $B/chartpng --json cj.json c.png; echo "rc=$? $(file c.png | cut -d, -f2)"
mkdir -p adir; $B/chartpng adir; echo "rc=$?"
echo "== F11 lcdpng: a depth of 1e7 refused as 'must be a number' (README: any number)"
echo '{"model":"dsDCKL","Zenthra":{"Depth":1e7}}' > lj.json; $B/lcdpng --json lj.json l.png; echo "rc=$?"
echo "== F12 busy logbook reported as not a logbook / wrong key"
cp tmpl.flb LK.flb; mkfifo lkin; (sqlcipher LK.flb < lkin > /dev/null 2>&1 &); exec 7>lkin; echo "$K BEGIN EXCLUSIVE; select count(*) from Dives;" >&7; sleep 1
$B/logstats LK.flb >/dev/null; echo "rc=$?"; echo "COMMIT; .quit" >&7; exec 7>&-
echo "== F13 printpdf --dcsim 17 reads another computer in range (dcsim 24) and prints its sheet, status 0"
( $B/dcsim --model 24 --dives 2 > dc.out 2> dc.err & echo $! > dc.pid ); sleep 1
timeout 100 $B/printpdf --dcsim 17 --report settings --dump e17.pdf > e17.json 2>/dev/null; echo "rc=$?"; kill $(cat dc.pid)
python3 -c "import json; t=[str(i['text']) for i in json.load(open('e17.json'))]; print(' title:', t[0], ' serial:', t[8])"
echo "== F14 two printpdf --dcsim at once: one prints a sheet of defaults, status 0"
$B/printpdf --dcsim 17 --report settings --dump c17.pdf > c17.json 2>/dev/null & p1=$!
$B/printpdf --dcsim 18 --report settings --dump c18.pdf > c18.json 2>/dev/null & p2=$!
wait $p1; echo " 17 rc=$?"; wait $p2; echo " 18 rc=$?"
for m in 17 18; do python3 -c "import json; t=[str(i['text']) for i in json.load(open('c$m.json'))]; print(' $m title:', t[0], ' serial:', repr(t[8]))"; done
