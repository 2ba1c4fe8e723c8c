#!/bin/bash
# race.sh BIN RUNS : mkbigbook replacing T.flb while palmimport imports distinct files into T.flb; an import that reported
# its dives inserted after mkbigbook's replacement (or overlapping it) must find them in the final T.flb
B=$1; . /work/outside/p9-tools/env.sh; cd /work/outside/p9-tools/c
for run in $(seq 1 ${2:-5}); do
 cp ../Demo.flb T.flb; rm -f ev.log
 ( s=$(date +%s.%N); $B/mkbigbook ../Demo.flb T.flb 20000 > mk.out 2>&1; r=$?; echo "MK $s $(date +%s.%N) rc=$r $(cat mk.out)" >> ev.log ) & mp=$!
 sleep ${DELAY:-0.5}; k=0; while kill -0 $mp 2>/dev/null && [ $k -lt 40 ]; do k=$((k+1)); s=$(date +%s.%N); o=$($B/palmimport T.flb f$k.xml 2>&1); r=$?; echo "PI $k $s $(date +%s.%N) rc=$r $o" >> ev.log; done
 wait
 for j in $(seq 1 $k); do n=$(sqlcipher T.flb "PRAGMA key='Kq7Rw2Nf8Lz4'; PRAGMA cipher_page_size=4096; select count(*) from Dives where Remarks like 'F${j}\_%' escape '\\';" | tail -1); sed -i "s/^PI $j .*/& => in final: $n/" ev.log; done
 mkend=$(awk '/^MK/{print $3}' ev.log); mkrc=$(grep -o 'MK.*rc=[0-9]' ev.log | grep -o 'rc=.')
 echo "run $run: $mkrc final: $(sqlcipher T.flb "PRAGMA key='Kq7Rw2Nf8Lz4'; PRAGMA cipher_page_size=4096; pragma integrity_check; select count(*) from Dives;" | tr "\n" " ") files: $(ls T.flb* | tr "\n" " ")"
 awk -v e=$mkend '/^PI/{ tag=($4>e)?"after":"before"; if ($3<e && $4>e) tag="OVERLAP"; print "  ",tag,$0 }' ev.log | grep -E "OVERLAP|after" | head -5
 awk -v e=$mkend '/^PI/ && $4>e && /inserted/ && / 0$/ {print "  LOST?", $0}' ev.log
done
