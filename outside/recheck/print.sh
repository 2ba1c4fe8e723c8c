#!/bin/bash
# print.sh BIN_DIR : items 9-11 (marker label on the log page, stored papers 53/70, safety stop 3 min.) in ./pr
B=${1:?bin}; T=$(cd "$(dirname "$0")" && pwd); W=$T/pr; rm -rf $W; mkdir -p $W; cd $W
export HOME=$W/home XDG_CONFIG_HOME=$W/cfg XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/run XDG_STATE_HOME=$W/state FATHOMLOG_IRDA_DIR=$W/irda QT_QPA_PLATFORM=offscreen
mkdir -p $W/run $W/irda; chmod 700 $W/run
K="PRAGMA key='Kq7Rw2Nf8Lz4'; PRAGMA cipher_page_size=4096;"
$B/mklogbook data/schema.sql tmpl.flb && $B/mkdemo tmpl.flb Demo.flb $B >/dev/null
echo "== 9 27-character marker labels (type 0 and 1; left, middle, right of the chart)"
cp Demo.flb mk.flb
sqlcipher mk.flb "$K insert into Marker values(8,1,'ABCDEFGHIJKLMNOPQRSTUVWXYZ1',1,30.0,5.0,23.8,3.0); insert into Marker values(8,2,'abcdefghijklmnopqrstuvwxyz2',0,2.0,15.0,1.0,10.0); insert into Marker values(8,3,'QRSTUVWXYZabcdefghijklmnop3',1,44.0,2.0,45.0,3.0);" | grep -v ok
sqlcipher mk.flb "$K select DiveTime*1440, MaxDepth from Dives where Idx=8;" | grep -v ok
for r in logpage profile; do for w in "" --window; do $B/printpdf mk.flb --report $r --dive 8 $w --dump $r$w.pdf > $r$w.json 2> $r$w.err; echo " $r $w rc=$? $(cat $r$w.err)"
 for m in ABCDEFGHIJKLMNOPQRSTUVWXYZ1 abcdefghijklmnopqrstuvwxyz2 QRSTUVWXYZabcdefghijklmnop3; do echo "   $m pdftotext: $(pdftotext -layout $r$w.pdf - | grep -c $m)"; done; done; done
echo "== 10 stored paper 53 / 70"
for paper in 53 70 27 9; do for o in 0 1; do mkdir -p cfg$paper$o/Fathomlog
 printf '[Print]\nButtonSetup_Tag=1\nPrinterIndex=0\nOrientation=%s\nPaperSize=%s\nComboBox1_Tag=1\nUpDown1_Position=10\nUpDown2_Position=10\n' $o $paper > cfg$paper$o/Fathomlog/Fathomlog.ini
 for r in profile logbook statistics logpage; do XDG_CONFIG_HOME=$W/cfg$paper$o $B/printpdf Demo.flb --report $r --dive 1 p$paper-$o-$r.pdf 2>e; echo " paper $paper orient $o $r rc=$? $(pdfinfo p$paper-$o-$r.pdf | grep -E 'Page size' | tr -s ' ')"; done; done; done
echo "== 11 safety stop in printpdf --dcsim 17 --report settings"
for m in 17 16 18 19 20 24 28; do timeout 120 $B/printpdf --dcsim $m --report settings s$m.pdf 2>e; echo " model $m rc=$? safety: $(pdftotext -layout s$m.pdf - | grep -i -E 'safety|stop' | tr -s ' ' | tr '\n' '/') $(head -c 100 e)"; done
