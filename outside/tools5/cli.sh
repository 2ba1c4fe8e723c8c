#!/bin/bash
# cli.sh BIN_DIR : re-checks items 1-8 (tools) in ./c ; runs a step as nobody (root needed)
B=${1:?bin dir}; T=$(cd "$(dirname "$0")" && pwd); W=$T/c; rm -rf "$W"; mkdir -p "$W"; chmod 755 "$W"; cd "$W"
export HOME=$W/home XDG_CONFIG_HOME=$W/cfg XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/run XDG_STATE_HOME=$W/state FATHOMLOG_IRDA_DIR=$W/irda QT_QPA_PLATFORM=offscreen
K="PRAGMA key='Kq7Rw2Nf8Lz4'; PRAGMA cipher_page_size=4096;"
C="--clock 2026-03-14T12:00:00 --zone 0 --install-id 123456789012"
PY=/usr/bin/python3
$B/mklogbook ${SCHEMA:-/work/main/data/schema.sql} tmpl.flb && $B/mkdemo tmpl.flb Demo.flb $B >/dev/null
printf '<?xml version="1.0"?>\n<UDDF>\n<dive id="q"><date><day>01</day><month>03</month><year>2024</year></date><time><hour>10</hour></time><dive_number>1</dive_number><dive_duration>2700</dive_duration><max_depth>18</max_depth></dive>\n</UDDF>\n' > p.xml; chmod 644 p.xml
echo "== 1 two xlsxexport at once (x8), and a sibling: xlsxexport vs dl7export? also 3 at once"
for k in 1 2 3 4 5 6 7 8; do rm -f cw.xlsx; $B/xlsxexport Demo.flb cw.xlsx 3 > /dev/null
 ( $B/xlsxexport Demo.flb cw.xlsx 1 > a.out 2>&1; echo $? > a.rc ) & ( $B/xlsxexport Demo.flb cw.xlsx 2 > b.out 2>&1; echo $? > b.rc ) & wait
 echo " A rc=$(cat a.rc) $(cat a.out|tr '\n' ' ')B rc=$(cat b.rc) $(cat b.out|tr '\n' ' ')=> sheets $($PY -c "import openpyxl; print(openpyxl.load_workbook('cw.xlsx').sheetnames)")"; done
for k in 1 2 3; do rm -f c3.xlsx
 for d in 1 2 3; do ( $B/xlsxexport Demo.flb c3.xlsx $d > t$d.out 2>&1; echo $? > t$d.rc ) & done; wait
 echo " 3-way: rc $(cat t1.rc t2.rc t3.rc|tr '\n' ' ') $(cat t?.out | tr '\n' ' ') => $($PY -c "import openpyxl; print(openpyxl.load_workbook('c3.xlsx').sheetnames)")"; done
echo "== 2 palmimport as nobody"
cp tmpl.flb RO.flb; chmod 644 RO.flb; mkdir -p /tmp/p4nb; chmod 777 /tmp/p4nb
NB="runuser -u nobody -- env HOME=/tmp/p4nb XDG_CONFIG_HOME=/tmp/p4nb/c XDG_STATE_HOME=/tmp/p4nb/s XDG_RUNTIME_DIR=/tmp/p4nb/r QT_QPA_PLATFORM=offscreen"
$NB $B/palmimport RO.flb p.xml > g.out 2> g.err; echo " RO file: rc=$? out: $(cat g.out) err: $(cat g.err)"
cp tmpl.flb RW.flb; chmod 666 RW.flb
$NB $B/palmimport RW.flb p.xml > g.out 2> g.err; echo " RW file, folder not writable: rc=$? out: $(cat g.out) err: $(cat g.err)"
$NB $B/dl7export --level 1 $C Demo.flb nope.zxu 1 > g.out 2>&1; echo " sibling dl7export to unwritable folder rc=$? $(cat g.out)"
$NB $B/xlsxexport Demo.flb nope.xlsx 1 > g.out 2>&1; echo " sibling xlsxexport to unwritable folder rc=$? $(cat g.out)"
echo "== 3 non-UTF-8 names"
N=$(printf 'z\xe9.zxu')
$B/dl7export --level 1 $C Demo.flb "$N" 1; echo " dl7export out rc=$?"
cp Demo.flb "$(printf 'n\xe9.flb')"; $B/logstats "$(printf 'n\xe9.flb')" > /dev/null; echo " logstats in rc=$?"
$B/xlsxexport Demo.flb "$(printf 'z\xe9.xlsx')" 1; echo " xlsxexport out rc=$?"
$B/printpdf Demo.flb --report logbook "$(printf 'z\xe9.pdf')"; echo " printpdf out rc=$?"
$B/chartpng "$(printf 'z\xe9.png')"; echo " chartpng out rc=$?"
$B/palmimport "$(printf 'n\xe9.flb')" p.xml; echo " palmimport in rc=$?"
$B/palmimport Demo.flb "$(printf 'p\xe9.xml')"; echo " palmimport xml in rc=$?"
$B/lzfile -c p.xml "$(printf 'z\xe9.lzz')"; echo " lzfile out rc=$?"
$B/mklogbook ${SCHEMA:-/work/main/data/schema.sql} "$(printf 'm\xe9.flb')"; echo " mklogbook out rc=$?"
$B/diveviewdump "$(printf 'n\xe9.flb')" 1 >/dev/null; echo " diveviewdump in rc=$?"
echo " files now: $(ls | grep -a -E '^[zmp]' | od -c | tr -s ' ' | head -3 | tr '\n' ' ')"
echo "== 4 long output names"
for n in 250 253 255; do L=$(head -c $((n-5)) /dev/zero | tr '\0' a); r=""
 $B/chartpng "$L.png" >/dev/null 2>e; r="$r chartpng=$?$( [ -s "$L.png" ] && echo + )"
 $B/printpdf Demo.flb --report logbook "$L.pdf" >/dev/null 2>e; r="$r printpdf=$?$( [ -s "$L.pdf" ] && echo + )"
 $B/dl7export --level 1 $C Demo.flb "$L.zxu" 1 >/dev/null 2>e; r="$r dl7=$?$( [ -s "$L.zxu" ] && echo + )"
 $B/mklogbook ${SCHEMA:-/work/main/data/schema.sql} "$L.flb" >/dev/null 2>e; r="$r mklogbook=$?$( [ -s "$L.flb" ] && echo + )"
 $B/xlsxexport Demo.flb "$L.xlsx" 1 >/dev/null 2>e; r="$r xlsx=$?$( [ -s "$L.xlsx" ] && echo + )"
 $B/xlsxexport Demo.flb "$L.xlsx" 2 >/dev/null 2>e; r="$r xlsx-again=$?($(head -c 80 e))"
 $B/lzfile -c p.xml "$L.lzz" >/dev/null 2>e; r="$r lzfile=$?$( [ -s "$L.lzz" ] && echo + )"
 rm -f "$L.flb"; $B/mkdemo tmpl.flb "$L.flb" $B >/dev/null 2>e; r="$r mkdemo=$?$( [ -s "$L.flb" ] && echo + )"
 L2=$(head -c $((n-4)) /dev/zero | tr '\0' b); $B/mkbigbook tmpl.flb "$L2.flb" 3 >/dev/null 2>e; r="$r mkbigbook=$?$( [ -s "$L2.flb" ] && echo + )"
 $B/mkwidebook Demo.flb "$(head -c $((n-4)) /dev/zero | tr '\0' w).flb" >/dev/null 2>e; r="$r mkwidebook=$?"
 echo " $n bytes:$r"; ls | awk -v n=$n 'length($0)==n' | wc -l; done
echo "== 5 dcsim --memory F --dump F"
printf '\x04\x00\x00\x00' > mem.bin; md5sum mem.bin; ( timeout 3 $B/dcsim --memory mem.bin --dump mem.bin > dc.out 2> dc.err ); echo " rc=$? $(cat dc.err)"; md5sum mem.bin
( timeout 3 $B/dcsim --memory mem.bin --dump ./mem.bin > dc.out 2> dc.err ); echo " ./ form rc=$? $(cat dc.err)"; md5sum mem.bin
ln -sf mem.bin lnk.bin; ( timeout 3 $B/dcsim --memory mem.bin --dump lnk.bin > dc.out 2> dc.err ); echo " symlink rc=$? $(cat dc.err)"; md5sum mem.bin
ln -f mem.bin hard.bin; ( timeout 3 $B/dcsim --memory mem.bin --dump hard.bin > dc.out 2> dc.err ); echo " hardlink rc=$? $(cat dc.err)"; md5sum mem.bin
( timeout 3 $B/dcsim --memory mem.bin --log mem.bin > dc.out 2> dc.err ); echo " --log same rc=$? $(cat dc.err)"; md5sum mem.bin
echo "== 6 damaged pre-dive block"
cp Demo.flb BAD.flb; sqlcipher BAD.flb "$K update Dives set Log=x'00' where DiveNumber=1;" > /dev/null
$B/dl7export --level 1 $C BAD.flb bad.zxu 1 2; echo " dl7export 1 2 rc=$?"; tr '\r' '\n' < bad.zxu | grep -a -c '^ZDH' 
$B/dl7export --level 3 $C BAD.flb bad3.zxl 1 2; echo " dl7export l3 rc=$?"
rm -f bad.xlsx; $B/xlsxexport BAD.flb bad.xlsx 1 2; echo " xlsxexport rc=$? sheets: $($PY -c "import openpyxl; print(openpyxl.load_workbook('bad.xlsx').sheetnames)" 2>&1|tail -1)"
rm -f bad1.xlsx; $B/xlsxexport BAD.flb bad1.xlsx 1; echo " xlsxexport only bad rc=$? exists: $(ls bad1.xlsx 2>&1)"
$B/printpdf BAD.flb --report profile --dive 1 bad.pdf; echo " printpdf rc=$?"; $B/diveviewdump BAD.flb 1 > /dev/null; echo " diveviewdump rc=$?"
$B/chartpng --help 2>&1 | head -3
cp Demo.flb BADP.flb; sqlcipher BADP.flb "$K update Dives set Profile=x'00' where DiveNumber=1;" > /dev/null
$B/dl7export --level 1 $C BADP.flb badp.zxu 1 2; echo " sibling: damaged Profile dl7export rc=$?"; rm -f badp.xlsx; $B/xlsxexport BADP.flb badp.xlsx 1 2; echo " sibling: damaged Profile xlsx rc=$?"
cp Demo.flb BADN.flb; sqlcipher BADN.flb "$K update Dives set Log=NULL where DiveNumber=1;" > /dev/null
$B/dl7export --level 1 $C BADN.flb badn.zxu 1 2; echo " sibling: NULL Log dl7 rc=$?"; rm -f badn.xlsx; $B/xlsxexport BADN.flb badn.xlsx 1 2; echo " sibling: NULL Log xlsx rc=$?"
$B/logstats BAD.flb >/dev/null; echo " logstats on BAD rc=$?"
echo "== 7 DL7 separators and unset fields"
cp Demo.flb L3.flb; sqlcipher L3.flb "$K insert into UserName(Text,Name,FirstName,DateOfBirth,Phone,Street,City) values('me','Doe','Jo^Ann',20000,'+49 30 123','Smith & Sons Rd~2','K\\\\ln');" > /dev/null
sqlcipher L3.flb "$K update Dives set Comments='a^b~c\\d&e|f' where DiveNumber=1;" >/dev/null 2>&1
sqlcipher L3.flb "$K update Site set Name='S^i~t\\e&' where Idx=(select SiteIdx from Dives where DiveNumber=1);" >/dev/null 2>&1
$B/dl7export --level 3 $C L3.flb l3.zxl 1 > /dev/null; echo " rc=$?"; tr '\r' '\n' < l3.zxl | grep -a -n -E '[\^~\\&]' | head -30
