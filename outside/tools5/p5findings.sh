#!/bin/bash
# p5findings.sh BIN_DIR : reproductions of the fourth-pass tools findings. Work folder ./w5 (created anew).
B=${1:?bin dir}; T=$(cd "$(dirname "$0")" && pwd); W=$T/w5; rm -rf "$W"; mkdir -p "$W"; cd "$W"
export HOME=$W/home XDG_CONFIG_HOME=$W/cfg XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/run XDG_STATE_HOME=$W/state FATHOMLOG_IRDA_DIR=$W/irda QT_QPA_PLATFORM=offscreen
K="PRAGMA key='Kq7Rw2Nf8Lz4'; PRAGMA cipher_page_size=4096;"; PY=/usr/bin/python3
SCHEMA=${SCHEMA:-/work/main/data/schema.sql}
sq(){ sqlcipher "$1" "$K $2" | grep -v '^ok$'; }
sheets(){ $PY -c "import openpyxl,sys; wb=openpyxl.load_workbook(sys.argv[1]); print([(w.title, w['G1'].value, w['G4'].value, w.max_row-2) for w in wb.worksheets])" "$1"; }
$B/mklogbook "$SCHEMA" tmpl.flb && $B/mkdemo tmpl.flb Demo.flb $B >/dev/null
echo "== H1 xlsxexport: a dive number above 2^31-1 names the sheet by the number cut to 32 bits; it replaces another dive's sheet"
cp Demo.flb Big.flb; sq Big.flb "update Dives set DiveNumber=4294967297 where Idx=2; update Dives set DiveNumber=2147483648 where Idx=3"
$B/xlsxexport Big.flb b.xlsx 1 >/dev/null; echo " after dive 1:          $(sheets b.xlsx)"
$B/xlsxexport Big.flb b.xlsx 4294967297; echo " rc=$? after 4294967297: $(sheets b.xlsx)   (dive 1 has 584 samples, dive 4294967297 has 520)"
$B/xlsxexport Big.flb b.xlsx 2147483648 >/dev/null; echo " after 2147483648:      $(sheets b.xlsx)"
echo " the other tools read the whole number:"; $B/dl7export --level 1 --clock 2026-03-14T12:00:00 --zone 0 --install-id 123456789012 Big.flb b.zxu >/dev/null; tr '\r' '\n' < b.zxu | grep -a '^ZDH'
echo " reachable without editing: a Palm file whose dives carry dive_number 2147483647 (the largest palmimport takes) is numbered on to 2147483648"
$PY $T/mkraw.py Demo.flb r2.xml 1 2; sed -i 's#<dive_number>[0-9]*</dive_number>#<dive_number>2147483647</dive_number>#g' r2.xml
$B/mklogbook "$SCHEMA" E.flb; $B/palmimport E.flb r2.xml >/dev/null; echo " numbers stored: $(sq E.flb 'select DiveNumber from Dives' | tr '\n' ' ')"
$B/xlsxexport E.flb e.xlsx 2147483647 2147483648 >/dev/null; echo " sheets: $(sheets e.xlsx)"
echo "== H2 xlsxexport: a dive number two dives share is refused as missing"
cp Demo.flb Dup.flb; sq Dup.flb "update Dives set DiveNumber=1 where Idx=2"
$B/xlsxexport Dup.flb dup.xlsx 1; echo " rc=$? (workbook written: $(ls dup.xlsx 2>/dev/null || echo none))"
$B/dl7export --level 1 --clock 2026-03-14T12:00:00 --zone 0 --install-id 123456789012 Dup.flb dup.zxu 1; echo " dl7export rc=$?"; echo '{"Number":{"From":1,"To":1}}' > n1.json; echo " divesel: $($B/divesel Dup.flb n1.json | tr '\n' ' ')"
echo "== H3 (cosmetic) mkdemo/mkbigbook/mkwidebook with a DatabasePassword setting name a temporary file"
mkdir -p cfg/Fathomlog; printf '[Main]\nDatabasePassword=Secret123456\n' > cfg/Fathomlog/Fathomlog.ini
cp tmpl.flb tS.flb; sqlcipher tS.flb "$K PRAGMA rekey='Secret123456';" >/dev/null; $B/mkdemo tS.flb dS.flb $B; echo " rc=$?"; rm -f cfg/Fathomlog/Fathomlog.ini
echo "== H4 the readers end with status 1 and no word on a logbook of an older (convertible) version"
cp Demo.flb V.flb; sq V.flb "update Fathomlog set SWVersion=10211"; echo '{"Number":{}}' > all.json
for c in "logstats V.flb" "divesel V.flb all.json" "xlsxexport V.flb v.xlsx 1" "dl7export --level 1 --clock 2026-03-14T12:00:00 --zone 0 --install-id 123456789012 V.flb v.zxu 1" "printpdf V.flb --report logbook v.pdf" "diveviewdump V.flb 1"; do
 $B/$c > o.txt 2>&1 < /dev/null; echo " ${c%% *}: rc=$? said: '$(head -c 200 o.txt | tr '\n' ' ')'"; done
echo " (version 10213 names the reason:) $($B/logstats Demo.flb >/dev/null; cp Demo.flb V2.flb; sq V2.flb 'update Fathomlog set SWVersion=10213'; $B/logstats V2.flb 2>&1)"
echo "== H5 converting an older logbook (palmimport answers the question Yes) renumbers every marker's Idx across the logbook"
cp Demo.flb Mk.flb; sq Mk.flb "insert into Marker values(1,100,'turtle',3,5.5,12.0,7.0,20.0),(1,101,'ray',3,8.0,15.0,9.0,22.0),(2,100,'shark',3,3.0,9.0,4.0,10.0),(3,100,'eel',3,6.0,10.0,7.0,12.0);"
sq Mk.flb "update Fathomlog set SWVersion=10211"; echo " before: $(sq Mk.flb 'select DiveIdx,Idx,Text from Marker' | tr '\n' ' ')"
printf '<?xml version="1.0"?>\n<UDDF>\n<dive id="o"><date><day>01</day><month>01</month><year>2000</year></date><time><hour>10</hour></time><dive_number>1</dive_number><dive_duration>2700</dive_duration><max_depth>18</max_depth></dive>\n</UDDF>\n' > old.xml
$B/palmimport Mk.flb old.xml < /dev/null 2>&1 | sed 's/^/ /'; echo " after:  $(sq Mk.flb 'select DiveIdx,Idx,Text from Marker' | tr '\n' ' ')"
echo "== H6 palmimport on a symbolic link to an older-version logbook: the conversion replaces the link by a regular file; the real logbook gets neither the conversion nor the dive"
rm -rf sub; mkdir sub; cp Demo.flb sub/V.flb; sq sub/V.flb "update Fathomlog set SWVersion=10211"; ln -sf sub/V.flb LV.flb; ls -l LV.flb | sed 's/^/ before: /'
$B/palmimport LV.flb old.xml < /dev/null 2>&1 | sed 's/^/ /'; echo " rc=${PIPESTATUS[0]}"; ls -l LV.flb | sed 's/^/ after: /'
echo " link target sub/V.flb: version $(sq sub/V.flb 'select SWVersion from Fathomlog'), $(sq sub/V.flb 'select count(*) from Dives') dives;  LV.flb: version $(sq LV.flb 'select SWVersion from Fathomlog'), $(sq LV.flb 'select count(*) from Dives') dives"
echo "== H7 (root needed) palmimport as another user: a read-only logbook of the current version is refused, one of an older version is converted, replaced and written (owner and mode change), status 0"
mkdir -p /tmp/p5nb; chmod 777 /tmp/p5nb; rm -rf nbd; mkdir nbd; chmod 777 nbd; cp old.xml nbd/; chmod 644 nbd/old.xml
cp Demo.flb nbd/RO.flb; sq nbd/RO.flb "update Fathomlog set SWVersion=10211"; chmod 444 nbd/RO.flb; cp Demo.flb nbd/RO2.flb; chmod 444 nbd/RO2.flb
NB="runuser -u nobody -- env HOME=/tmp/p5nb XDG_CONFIG_HOME=/tmp/p5nb/c XDG_STATE_HOME=/tmp/p5nb/s XDG_RUNTIME_DIR=/tmp/p5nb/r QT_QPA_PLATFORM=offscreen"
ls -l nbd/RO.flb nbd/RO2.flb | sed 's/^/ before: /'
$NB $B/palmimport nbd/RO2.flb nbd/old.xml < /dev/null 2>&1 | sed 's/^/ /'; echo " current version: rc=${PIPESTATUS[0]}"
$NB $B/palmimport nbd/RO.flb nbd/old.xml < /dev/null 2>&1 | sed 's/^/ /'; echo " older version: rc=${PIPESTATUS[0]}"
ls -l nbd/RO.flb nbd/RO2.flb | sed 's/^/ after: /'; echo " RO.flb now: version $(sq nbd/RO.flb 'select SWVersion from Fathomlog'), $(sq nbd/RO.flb 'select count(*) from Dives') dives"
echo "== H8 palmimport into an older-version logbook not named *.flb answers 'replace the existing file?' Yes by itself: an unrelated logbook of the converted name is overwritten (its dives lost, no copy kept), status 0"
cp Demo.flb other.flb; $B/palmimport other.flb old.xml >/dev/null; sq other.flb "update Dives set Remarks='precious '||DiveNumber"; cp Demo.flb other.db; sq other.db "update Fathomlog set SWVersion=10211"
echo " other.flb before: $(sq other.flb 'select count(*)||" dives: "||group_concat(Remarks) from Dives')"
$B/palmimport other.db old.xml < /dev/null 2>&1 | sed 's/^/ /'; echo " rc=${PIPESTATUS[0]}"
echo " other.flb after:  $(sq other.flb 'select count(*)||" dives: "||group_concat(coalesce(Remarks,"-")) from Dives')"; echo " other.db: version $(sq other.db 'select SWVersion from Fathomlog'), $(sq other.db 'select count(*) from Dives') dives; files: $(ls other.* | tr '\n' ' ')"
echo "== H9 converting an older logbook (palmimport) replaces and deletes a file of the user's named like the logbook with .tmp"
cp Demo.flb Trip.flb; sq Trip.flb "update Fathomlog set SWVersion=10211"; echo "my notes, not a logbook" > Trip.tmp
$B/palmimport Trip.flb old.xml < /dev/null > /dev/null 2>&1; echo " rc=$?  Trip.tmp now: $(cat Trip.tmp 2>&1)"
echo "== H10 palmimport converts an older logbook while another program holds a write lock on it (a current one is refused as locked); the other program's commit then fails"
for v in 10212 10211; do rm -f Lo.flb Lo.flb.bak; cp Demo.flb Lo.flb; sq Lo.flb "update Fathomlog set SWVersion=$v"
 ( (echo "$K"; echo "BEGIN IMMEDIATE;"; echo "update Dives set Remarks='pending write' where Idx=1;"; sleep 5; echo "COMMIT;") | sqlcipher Lo.flb > lo$v.sq 2>&1 & )
 sleep 1; $B/palmimport Lo.flb old.xml < /dev/null > lo.out 2>&1; echo " version $v: palmimport rc=$? $(tail -1 lo.out)"; sleep 5
 echo "  the other program's commit: '$(grep -v '^ok$' lo$v.sq)'; Lo.flb now: version $(sq Lo.flb 'select SWVersion from Fathomlog'), dive 1 remarks '$(sq Lo.flb 'select Remarks from Dives where Idx=1')'"; done
