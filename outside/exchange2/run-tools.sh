#!/bin/bash
# run-tools.sh BINDIR : tool-level checks of palmimport / dl7export / xlsxexport / asdlist (needs p/demo0.flb, p/base.xml, p/ex2.asd)
B=${1:-${BIN:-build/debug/bin}}; cd ${OUTSIDE:-/tmp/fathomlog-outside}/exchange2/p
q(){ sqlcipher "$1" <<X
PRAGMA key = 'Kq7Rw2Nf8Lz4';
PRAGMA cipher_page_size = 4096;
$2
X
}
echo "== Palm: <time> removed -> expect refusal or no time, not 00:00"
sed -e '/<dive id="d2">/,/<\/dive>/{/<time>/d}' base.xml > notime.xml; cp demo0.flb c.flb; $B/palmimport c.flb notime.xml; q c.flb "select Idx,Immersion,quote(DiveComputerNumber) from Dives where Idx>8;"
echo "== Palm re-import with a differing record"
cp demo0.flb a.flb; $B/palmimport a.flb base.xml; sed 's#<max_depth>18.4</max_depth>#<max_depth>25.0</max_depth>#' base.xml > diff.xml; $B/palmimport a.flb diff.xml
echo "== DL7 level 3, name outside cp1252"
cp a.flb t3.flb; q t3.flb "update UserName set Name='Dvořák Łukasz', FirstName='Zoë', DateOfBirth=30000, Phone='+49 (030) 1234-567' where Idx=1;"
$B/dl7export --level 3 --clock 2026-01-01T00:00:00 --zone 0 --install-id 1234567890 t3.flb l3b.zxl 10; python3 -c "
b=open('l3b.zxl','rb').read(); i=b.find(b'Dvo'); print(b[i:i+20])"
echo "== asdlist cut/flip"; n=$(stat -c %s ex2.asd); for c in $(seq 1 97 $n); do head -c $c ex2.asd > cut.asd; timeout 5 $B/asdlist cut.asd >/dev/null 2>&1; r=$?; [ $r -gt 1 ] && echo "cut $c rc $r"; done; echo done
