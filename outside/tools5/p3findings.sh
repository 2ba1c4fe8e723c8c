#!/bin/bash
# p3findings.sh BIN_DIR : reruns the reproductions of the pass-3 tools findings. Work folder: ./w3 (root needed for F1: runs a step as 'nobody')
B=${1:?bin dir}; T=$(cd "$(dirname "$0")" && pwd); W=$T/w3; rm -rf "$W"; mkdir -p "$W"; chmod 755 "$W"; cd "$W"
export HOME=$W/home XDG_CONFIG_HOME=$W/cfg XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/run XDG_STATE_HOME=$W/state FATHOMLOG_IRDA_DIR=$W/irda QT_QPA_PLATFORM=offscreen
K="PRAGMA key='Kq7Rw2Nf8Lz4'; PRAGMA cipher_page_size=4096;"
C="--clock 2026-03-14T12:00:00 --zone 0 --install-id 123456789012"
PY=/usr/bin/python3
$B/mklogbook data/schema.sql tmpl.flb && $B/mkdemo tmpl.flb Demo.flb $B >/dev/null
printf '<?xml version="1.0"?>\n<UDDF>\n<dive id="q"><date><day>01</day><month>03</month><year>2024</year></date><time><hour>10</hour></time><dive_number>1</dive_number><dive_duration>2700</dive_duration><max_depth>18</max_depth></dive>\n</UDDF>\n' > p.xml; chmod 644 p.xml
echo "== G1 palmimport into a logbook the user may not write: status 0 with the error"
cp tmpl.flb RO.flb; chmod 644 RO.flb; mkdir -p /tmp/p3nb; chmod 777 /tmp/p3nb
runuser -u nobody -- env HOME=/tmp/p3nb XDG_CONFIG_HOME=/tmp/p3nb/c XDG_STATE_HOME=/tmp/p3nb/s XDG_RUNTIME_DIR=/tmp/p3nb/r QT_QPA_PLATFORM=offscreen $B/palmimport RO.flb p.xml > g1.out 2> g1.err; echo "rc=$? out: $(cat g1.out) err: $(cat g1.err)"
cp tmpl.flb RW.flb; chmod 666 RW.flb
runuser -u nobody -- env HOME=/tmp/p3nb XDG_CONFIG_HOME=/tmp/p3nb/c XDG_STATE_HOME=/tmp/p3nb/s XDG_RUNTIME_DIR=/tmp/p3nb/r QT_QPA_PLATFORM=offscreen $B/palmimport RW.flb p.xml > g1.out 2> g1.err; echo "(folder not writable) rc=$? out: $(cat g1.out) err: $(cat g1.err)"
echo "== G2 two xlsxexport into one workbook at once: both 'exported', status 0, one sheet lost"
for k in 1 2 3 4 5 6; do rm -f cw.xlsx; $B/xlsxexport Demo.flb cw.xlsx 3 > /dev/null
 ( $B/xlsxexport Demo.flb cw.xlsx 1 > a.out 2>&1; echo $? > a.rc ) & ( $B/xlsxexport Demo.flb cw.xlsx 2 > b.out 2>&1; echo $? > b.rc ) & wait
 echo " A rc=$(cat a.rc) $(cat a.out|tr '\n' ' ')B rc=$(cat b.rc) $(cat b.out|tr '\n' ' ')=> sheets $($PY -c "import openpyxl; print(openpyxl.load_workbook('cw.xlsx').sheetnames)")"; done
echo "== G3 file names with bytes that are not UTF-8: input 'does not exist', output written under another name"
cp Demo.flb "$(printf 'n\xe9.flb')"; $B/logstats "$(printf 'n\xe9.flb')" > /dev/null; echo "logstats rc=$?"
$B/dl7export --level 1 $C Demo.flb "$(printf 'z\xe9.zxu')" 1; echo "rc=$?"; $B/dl7export --level 1 $C Demo.flb "$(printf 'z\xe8.zxu')" 2; echo "rc=$?"
echo " files now: $(ls | grep -a '^z' | od -c | head -2 | tr -s ' ' | tr '\n' ' ')"
echo "== G4 a damaged pre-dive block: dl7export/xlsxexport write wrong values silently; printpdf/diveviewdump say so but end 0"
cp Demo.flb BAD.flb; sqlcipher BAD.flb "$K update Dives set Log=x'00' where DiveNumber=1;" > /dev/null
$B/dl7export --level 1 $C Demo.flb good.zxu 1 > /dev/null; $B/dl7export --level 1 $C BAD.flb bad.zxu 1; echo "rc=$?"
echo " good line 7: $(tr '\r' '\n' < good.zxu | sed -n 7p)   bad line 7: $(tr '\r' '\n' < bad.zxu | sed -n 7p)"
rm -f bad.xlsx; $B/xlsxexport BAD.flb bad.xlsx 1; echo "rc=$?"
$B/printpdf BAD.flb --report profile --dive 1 bad.pdf; echo "printpdf rc=$?"; $B/diveviewdump BAD.flb 1 > /dev/null; echo "diveviewdump rc=$?"
echo "== G5 an output name of 249-255 bytes (legal) cannot be written: 'File name too long'"
L=$(head -c 251 /dev/zero | tr '\0' a); touch "$L.txt" && echo " touch of a 255-byte name: ok"
$B/chartpng "$L.png" 2>&1 | sed "s/$L/<251 a>/"; $B/printpdf Demo.flb --report logbook "$L.pdf" 2>&1 | sed "s/$L/<251 a>/"
$B/xlsxexport Demo.flb "$L.xlsx" 1 2>&1 | sed "s/$L/<251 a>/"; $B/lzfile -c p.xml "$L.lzz"; echo " lzfile rc=$? (writes it)"
echo "== G6 DL7: the declared separators ^ ~ \\ & in free text written raw"
cp Demo.flb L3.flb; sqlcipher L3.flb "$K insert into UserName(Text,Name,FirstName,DateOfBirth,Phone,Street,City) values('me','Doe','Jo^Ann',20000,'+49 30 123','Smith & Sons Rd~2','K\\\\ln');" > /dev/null
$B/dl7export --level 3 $C L3.flb l3.zxl 1 > /dev/null; tr '\r' '\n' < l3.zxl | grep -a -E '^ZP[DA]'
echo "== G7 printpdf SNAPSHOT without a settings object: a sheet of blanks, status 0"
$PY -c "import json; d=json.load(open('tools/printpdf/examples/orvisto-rul.json')); del d['settings']; json.dump(d,open('s3.json','w'))"
$B/printpdf s3.json --report settings --dump s3.pdf > s3.dump; echo "rc=$? $($PY -c "import json; print([str(i['text']) for i in json.load(open('s3.dump'))][5:16])")"
echo "== G8 mkbigbook on a template with dives: dive numbers twice"
$B/mkbigbook Demo.flb mb.flb 5; echo "rc=$? $(sqlcipher mb.flb "$K select count(*)||' dives, '||count(distinct DiveNumber)||' numbers' from Dives;" | grep -v '^ok$')"
echo "== G9 options given twice take the last silently (printpdf --dive/--report/--dcsim, dl7export --level/--zone, logstats --selection, chartpng --json); lcdpng refuses --json twice"
$B/printpdf Demo.flb --report profile --dive 2 --dive 3 --dump o.pdf | grep -o '"text": "[0-9]* Jun 2025"' | head -1
$B/dl7export --level 3 --level 1 $C Demo.flb o.zxu 1; echo " rc=$?"
echo "== G10 dcsim --memory IMG --dump IMG: the memory image is replaced by the dump (no 'same file' refusal)"
printf '\x04\x00\x00\x00' > mem.bin; md5sum mem.bin; ( timeout 3 $B/dcsim --memory mem.bin --dump mem.bin > dc.out 2> dc.err ); echo "rc=$? (124 = ran until stopped) $(cat dc.err)"; md5sum mem.bin; head -2 mem.bin
echo "== G11 Ctrl+C (SIGINT) or SIGTERM during xlsxexport / mkbigbook leaves temporary copies beside the target"
set -m
sqlcipher Demo.flb "$K insert into Dives(DiveNumber,Date,Immersion,DiveTime,OutTime,MaxDepth,Log,Profile,DiveComputerType,DiveComputerNumber,DiveTimeCounter,AltitudeIdx,O2Fraction,Tank1Idx,SiteIdx,SuitIdx,WeatherIdx,SurfaceIdx,UnderwaterIdx) select 100+x, 40000+x, Immersion, DiveTime, OutTime, MaxDepth, Log, Profile, DiveComputerType, DiveComputerNumber, DiveTimeCounter+x, AltitudeIdx, O2Fraction,Tank1Idx,SiteIdx,SuitIdx,WeatherIdx,SurfaceIdx,UnderwaterIdx from Dives, (with recursive c(x) as (select 1 union all select x+1 from c where x<110) select x from c) where DiveNumber=1;" > /dev/null
cp Demo.flb D120.flb; $B/xlsxexport D120.flb big.xlsx $(seq 101 210) > /dev/null
for d in 1.1 1.3; do cp big.xlsx k.xlsx; $B/xlsxexport D120.flb k.xlsx $(seq 101 210) 1 2 3 > k.out 2>&1 & P=$!; sleep $d; kill -INT $P 2>/dev/null; wait $P; echo " xlsxexport SIGINT after ${d}s: rc=$? leftovers: $(ls -a | grep -a 'k\.xlsx\.' | tr '\n' ' ')"; done
mkdir -p kb; echo old > kb/b.flb; $B/mkbigbook tmpl.flb kb/b.flb 100000 & P=$!; sleep 2; kill -INT $P; wait $P; echo " mkbigbook SIGINT rc=$? leftovers: $(ls -a kb | tr '\n' ' ')"
echo "== G12 non-UTF-8 name: palmimport into 'q\\xe9.flb' stores into an existing 'q\\uFFFD.flb'"
mkdir -p nu; $B/mkwidebook Demo.flb "nu/$(printf 'q\xe9.flb')"; ls -b nu; $B/palmimport "nu/$(printf 'q\xe9.flb')" p.xml; echo "rc=$?"
