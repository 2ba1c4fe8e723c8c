#!/bin/bash
# homerun.sh BIN MODE(nohome|rohome) : every tool as nobody without HOME / with a read-only HOME; rc and first words
B=${1:?}; M=$2; cd ${OUTSIDE:-/tmp/fathomlog-outside}/tools5/hm
if [ $M = nohome ]; then E="env -i PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen"; else E="env -i PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen HOME=${OUTSIDE:-/tmp/fathomlog-outside}/tools5/hm/rohome"; fi
R="runuser -u nobody -- $E"
C="--clock 2026-03-14T12:00:00 --zone 0 --install-id 123456789012"
rm -f o.* ; cp D.flb P.flb; chmod 666 P.flb
for c in "logstats D.flb" "divesel D.flb all.json" "dl7export --level 3 $C D.flb o.zxl" "dl7export --level 1 $C D.flb o.zxu" "xlsxexport D.flb o.xlsx 1 2" "printpdf D.flb --report logbook o.pdf" "printpdf D.flb --report profile --dive 2 o2.pdf" "diveviewdump D.flb 1 --cursor 5" "palmimport P.flb p.xml" "chartpng o.png" "lcdpng o3.png" "svgpng a.svg 16 o4.png" "mklogbook /work/main/data/schema.sql o.flb" "mkdemo t.flb o2.flb $B" "mkbigbook t.flb o3.flb 3" "mkwidebook D.flb o4.flb" "oldtables od" "mksplash o.gif" "lzfile -c p.xml o.lz" "printpdf --dcsim 17 --report settings o5.pdf"; do
 mkdir -p od; chmod 777 od; $R $B/$c > o.txt 2>&1; rc=$?; echo "$M ${c%% *}: rc=$rc $(head -c 200 o.txt | tr '\n' ' ')"; done
echo "palm: $(sqlcipher P.flb "PRAGMA key='Kq7Rw2Nf8Lz4'; PRAGMA cipher_page_size=4096; select count(*) from Dives;" | tail -1) dives"
ls -la ${OUTSIDE:-/tmp/fathomlog-outside}/tools5/hm/rohome
