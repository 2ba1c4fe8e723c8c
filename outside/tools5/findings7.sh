#!/bin/bash
# findings7.sh BIN_DIR : reproductions of this pass (work folder ./w7, made anew). Uses mkhot.sh beside it.
B=${1:?bin dir}; T=$(cd "$(dirname "$0")" && pwd); W=$T/w7; rm -rf "$W"; mkdir -p "$W"; cd "$W"
export HOME=$W/home XDG_CONFIG_HOME=$W/cfg XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/run XDG_STATE_HOME=$W/state FATHOMLOG_IRDA_DIR=$W/irda QT_QPA_PLATFORM=offscreen
mkdir -p $XDG_RUNTIME_DIR; chmod 700 $XDG_RUNTIME_DIR
K="PRAGMA key='Kq7Rw2Nf8Lz4'; PRAGMA cipher_page_size=4096;"; sq(){ sqlcipher "$1" "$K $2" 2>&1 | grep -a -v '^ok$'; }
SCHEMA=${SCHEMA:-/work/main/data/schema.sql}
$B/mklogbook "$SCHEMA" tmpl.flb && $B/mkdemo tmpl.flb Demo.flb $B >/dev/null
ic(){ sq "$1" 'pragma integrity_check' | head -1 | cut -c1-60; }
echo "== J1 mkbigbook/mkwidebook copy a logbook left by a writer killed mid-transaction (hot rollback journal beside it) without its journal"
$T/mkhot.sh Demo.flb H.flb journal | sed 's/^/ /'
cp H.flb H2.flb; cp H.flb-journal H2.flb-journal; cp H.flb H3.flb; cp H.flb-journal H3.flb-journal
$B/mkbigbook H.flb big.flb 3; echo " mkbigbook rc=$?; big.flb integrity: $(ic big.flb); remarks of its dives: $(sq big.flb 'select substr(coalesce(Remarks,"-"),1,8) from Dives' | tr '\n' ' ' | cut -c1-120)"
$B/mkwidebook H2.flb wide.flb; echo " mkwidebook rc=$?"
echo " the committed logbook (what every reader sees): logstats rc=$($B/logstats H3.flb >/dev/null 2>&1; echo $?), $(sq H3.flb 'select count(*)||" dives, remarks set: "||count(Remarks) from Dives'), integrity $(ic H3.flb)"
echo "== J2 the same with a logbook in WAL mode: the committed changes in its -wal file are left out of the copy (status 0)"
$T/mkhot.sh Demo.flb W.flb wal | sed 's/^/ /'; for f in W.flb W.flb-wal W.flb-shm; do cp $f X${f}; done
$B/mkbigbook W.flb bigw.flb 3; echo " mkbigbook rc=$?: dive 99 in copy: $(sq bigw.flb 'select count(*) from Dives where DiveNumber=99'), dive 1 remarks: '$(sq bigw.flb 'select Remarks from Dives where DiveNumber=1')'"
$B/mkwidebook XW.flb widew.flb; echo " mkwidebook rc=$?: dives in copy: $(sq widew.flb 'select count(*) from Dives') (source has $(sq XW.flb 'select count(*) from Dives'))"
echo "== J3 a writer that replaces a logbook leaves that logbook's journal / WAL beside the new one: the new logbook reads damaged (status 0)"
for M in journal wal; do for tool in mklogbook mkbigbook mkwidebook mkdemo; do $T/mkhot.sh Demo.flb N.flb $M >/dev/null
 case $tool in mklogbook) $B/mklogbook "$SCHEMA" N.flb;; mkbigbook) $B/mkbigbook tmpl.flb N.flb 3 >/dev/null;; mkwidebook) $B/mkwidebook Demo.flb N.flb;; mkdemo) $B/mkdemo tmpl.flb N.flb $B >/dev/null;; esac; rc=$?
 echo " $M $tool rc=$rc files: $(ls N.flb* | tr '\n' ' ')-> logstats: $($B/logstats N.flb 2>&1 >/dev/null | head -c 90) | integrity: $(ic N.flb) | dives: $(sq N.flb 'select count(*)||" "||group_concat(DiveNumber) from Dives' | head -c 40)"; done; done
echo "== J4 a readable, read-only logbook with a hot journal (another user's) is called 'not a logbook'"
$T/mkhot.sh Demo.flb RO.flb journal >/dev/null; chmod 644 RO.flb RO.flb-journal; chmod 755 . ; mkdir -p /tmp/p7nb; chmod 777 /tmp/p7nb
runuser -u nobody -- env HOME=/tmp/p7nb XDG_CONFIG_HOME=/tmp/p7nb/c XDG_STATE_HOME=/tmp/p7nb/s XDG_RUNTIME_DIR=/tmp/p7nb/r QT_QPA_PLATFORM=offscreen $B/logstats RO.flb >/dev/null; echo " rc=$?"
echo "== J5 (minor) a logbook whose absolute path is longer than about 512 bytes does not open in any tool ('unable to open database file'); mklogbook names its temporary file"
d=$(python3 -c "print('/'.join(['e'*99]*5))"); mkdir -p "$d"; cp Demo.flb "$d/D.flb"; $B/logstats "$d/D.flb" >/dev/null; echo " logstats rc=$?"; $B/mklogbook "$SCHEMA" "$d/N.flb"; echo " mklogbook rc=$?"; $B/dl7export --level 1 --clock 2026-03-14T12:00:00 --zone 0 --install-id 123456789012 "$d/D.flb" x.zxu 1 | head -2; echo " (an xlsx/pdf/zxu is written at that path: $($B/chartpng "$d/c.png"; echo rc=$?))"
echo "== J1b the same after the project's own writer was killed: palmimport SIGKILLed mid-import (20,000 dives) leaves a hot journal; the committed logbook has 8 dives"
python3 - <<'PY'
import datetime
x='<?xml version="1.0"?>\n<UDDF>\n'; d0=datetime.datetime(2010,1,1,9,0)
for i in range(20000):
    d=d0+datetime.timedelta(hours=7*i)
    x+='<dive id="b%d"><date><day>%02d</day><month>%02d</month><year>%d</year></date><time><hour>%d</hour><minute>%d</minute></time><dive_number>%d</dive_number><dive_duration>2700</dive_duration><max_depth>18</max_depth></dive>\n'%(i,d.day,d.month,d.year,d.hour,d.minute,i+1)
open('big.xml','w').write(x+'</UDDF>\n')
PY
cp Demo.flb P.flb; $B/palmimport P.flb big.xml > /dev/null 2>&1 & pid=$!
for i in $(seq 200); do [ -e P.flb-journal ] && break; sleep 0.05; done; sleep 4; kill -KILL $pid; wait $pid 2>/dev/null
echo " left: $(ls -l P.flb* | awk '{print $9" "$5}' | tr '\n' ' ')"; cp P.flb Q.flb; cp P.flb-journal Q.flb-journal
$B/mkbigbook P.flb big2.flb 2; echo " mkbigbook rc=$? -> integrity: $(sq big2.flb 'pragma integrity_check' | head -1), dives: $(sq big2.flb 'select count(*) from Dives')"
$B/mkwidebook P.flb wide2.flb; echo " mkwidebook rc=$? -> dives: $(sq wide2.flb 'select count(*) from Dives'), integrity $(sq wide2.flb 'pragma integrity_check' | head -1)"
echo " the committed logbook: $(sq Q.flb 'select count(*) from Dives') dives (logstats: $($B/logstats Q.flb | grep -m1 'Dive Count' | tr -d ' '))"
echo "== J6 mkbigbook/mkwidebook copy a logbook while another program writes it (palmimport of 20,000 dives running): damaged copy with uncommitted dives, status 0 (the readers say 'locked by another program')"
rm -f P.flb*; cp Demo.flb P.flb; $B/palmimport P.flb big.xml > imp.txt 2>&1 & pid=$!
for i in $(seq 200); do [ -e P.flb-journal ] && break; sleep 0.05; done; sleep 8
$B/mkbigbook P.flb c1.flb 2; r1=$?; $B/mkwidebook P.flb c2.flb; r2=$?; $B/logstats P.flb > /dev/null 2> ls.txt; r3=$?; wait $pid
echo " mkbigbook rc=$r1 -> integrity: $(sq c1.flb 'pragma integrity_check' | head -1), dives $(sq c1.flb 'select count(*) from Dives')"
echo " mkwidebook rc=$r2 -> integrity: $(sq c2.flb 'pragma integrity_check' | head -1), dives $(sq c2.flb 'select count(*) from Dives')"
echo " logstats at the same time: rc=$r3 $(head -c 120 ls.txt)"; echo " import: $(cat imp.txt)"
