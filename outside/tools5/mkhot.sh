#!/bin/bash
# mkhot.sh SRC DST MODE : DST = copy of SRC left by a writer killed mid-transaction.
#  MODE journal: rollback journal hot (uncommitted changes spilled into DST): committed state = SRC
#  MODE wal: DST in WAL mode, a committed change (dive 1 remarks 'COMMITTED-IN-WAL', a new dive 99) left in DST-wal, not checkpointed
#  MODE walhot: as wal plus an uncommitted transaction in progress
. ${OUTSIDE:-/tmp/fathomlog-outside}/tools5/env.sh
S=$1; D=$2; M=$3; rm -f "$D" "$D-journal" "$D-wal" "$D-shm"; cp "$S" "$D"
f=$(mktemp -u /tmp/p7hot.XXXX); mkfifo $f; o=$f.out; : > $o
sqlcipher "$D" < $f > $o 2>&1 & pid=$!
exec 3>$f
if [ $M = journal ]; then
 echo "$K PRAGMA cache_size=2; PRAGMA cache_spill=ON; BEGIN; update Dives set Remarks=hex(randomblob(4000)); delete from Dives where DiveNumber=1; update Site set Text='UNCOMMITTED'; WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c WHERE x<3000) INSERT INTO Buddy(Text,Notes) SELECT 'UNC'||hex(randomblob(20)), hex(randomblob(2000)) FROM c; select 'READY';" >&3
else
 echo "$K PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; update Dives set Remarks='COMMITTED-IN-WAL' where DiveNumber=1; update Site set Text='SITE-IN-WAL' where Idx=(select SiteIdx from Dives where DiveNumber=1); insert into Dives(DiveNumber,Date,Immersion,MaxDepth,DiveTime,Remarks) select 99,Date+1,Immersion,12.5,DiveTime,'NEW-COMMITTED' from Dives where DiveNumber=8;" >&3
 [ $M = walhot ] && echo "PRAGMA cache_size=2; BEGIN; update Dives set Remarks=hex(randomblob(4000)); delete from Dives where DiveNumber=2;" >&3
 echo "select 'READY';" >&3
fi
for i in $(seq 200); do grep -q READY $o && break; sleep 0.05; done
kill -9 $pid; wait $pid 2>/dev/null; exec 3>&-; rm -f $f; grep -v -e '^ok$' -e READY -e '^wal$' $o; rm -f $o
ls -l "$D"* | awk '{print " ",$5,$9}'
