#!/bin/bash
# hotrun.sh BIN MODE : each tool on a fresh logbook left mid-transaction (mkhot.sh MODE) against the same tool on the resolved state
B=${1:?bin}; M=${2:?mode}; T=${OUTSIDE:-/tmp/fathomlog-outside}/tools5; . $T/env.sh; B=$1
W=$T/hot-$M; rm -rf $W; mkdir -p $W; cd $W
$B/mklogbook /work/main/data/schema.sql tmpl.flb && $B/mkdemo tmpl.flb Demo.flb $B >/dev/null
echo '{"Number":{}}' > all.json
printf '<?xml version="1.0"?>\n<UDDF>\n<dive id="q"><date><day>01</day><month>03</month><year>2024</year></date><time><hour>10</hour></time><dive_number>1</dive_number><dive_duration>2700</dive_duration><max_depth>18</max_depth></dive>\n</UDDF>\n' > p.xml
fresh(){ rm -f $1 $1-journal $1-wal $1-shm; $T/mkhot.sh Demo.flb $1 $M > /dev/null; }
mkref(){ fresh R.flb; sq R.flb "select count(*) from Dives" >/dev/null; sq R.flb "pragma wal_checkpoint(TRUNCATE); pragma journal_mode=DELETE;" >/dev/null; }; mkref
echo "reference (resolved by sqlcipher): files $(ls R.flb* | tr '\n' ' ') dives $(sq R.flb 'select group_concat(DiveNumber||":"||substr(coalesce(Remarks,"-"),1,16)," ") from Dives')"
state(){ echo "ic=$(sq $1 'pragma integrity_check' 2>&1| head -1 | cut -c1-40) $(sq $1 'select group_concat(DiveNumber||":"||substr(coalesce(Remarks,"-"),1,16)," ") from Dives') site1=$(sq $1 'select Text from Site where Idx=(select SiteIdx from Dives where DiveNumber=1)')"; }
echo " R: $(state R.flb)"
run(){ # name cmd-with-L-and-O
 local n=$1; shift
 for v in R H; do fresh H.flb; mkref; L=$v.flb; O=$n.$v; rm -f $O.*; eval "$*" > $O.out 2> $O.err; echo $? > $O.rc; done
 local same=yes; cmp -s $n.R.out $n.H.out || same=no; cmp -s $n.R.rc $n.H.rc || same=no
 echo "$n: rc R=$(cat $n.R.rc) H=$(cat $n.H.rc) stdout same=$same; H err: $(head -c 300 $n.H.err | tr '\n' ' ')"
 [ -n "$CHK" ] && eval "$CHK"; CHK=""
}
run logstats '$B/logstats $L'
run divesel '$B/divesel $L all.json'
run dl7 '$B/dl7export --level 1 $C $L $O.zxu; cat $O.zxu'
run xlsx '$B/xlsxexport $L $O.xlsx 1 2 99; $PY $T/xd.py $O.xlsx'
run pdf '$B/printpdf $L --report logbook --dump $O.pdf'
run dvd '$B/diveviewdump $L 1 --cursor 10'
CHK='echo "  palm H after: $(state H.flb) R after: $(state R.flb)"'
run palm '$B/palmimport $L p.xml'
CHK='echo "  wide target H: $(state wide.H.t) R: $(state wide.R.t)"'
run wide '$B/mkwidebook $L $O.t'
CHK='echo "  big target H: $(state big.H.t | cut -c1-200) R: $(state big.R.t| cut -c1-200)"'
run big '$B/mkbigbook $L $O.t 3'
CHK='echo "  demo target H: $(state demo.H.t | cut -c1-200) R: $(state demo.R.t| cut -c1-200)"'
run demo '$B/mkdemo $L $O.t $B'
CHK='echo "  mklogbook copy target H: $(state mkl.H.t | cut -c1-200) R: $(state mkl.R.t| cut -c1-200)"'
run mkl '$B/mklogbook /work/main/data/schema.sql $O.t $L'
echo "H after all: files $(ls H.flb* | tr '\n' ' ') $(state H.flb)"
