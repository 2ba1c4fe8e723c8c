#!/bin/bash
# runsel.sh BINDIR LOGBOOK : divesel vs ref.py for every crit/*.json
B=${1:-${BIN:-build/debug/bin}}; L=${2:-edge.flb}; cd ${OUTSIDE:-/tmp/fathomlog-outside}/select; source env.sh
for c in crit/*.json; do
  n=$(basename $c .json)
  $B/divesel $L $c > /tmp/tsel.got 2>/tmp/tsel.err; rc=$?
  python3 ref.py sel $L $c > /tmp/tsel.exp 2>/tmp/tsel.rerr; rrc=$?
  if [ $rc -ne 0 ] || [ $rrc -ne 0 ]; then echo "$n: divesel rc=$rc $(head -c 200 /tmp/tsel.err) | ref rc=$rrc $(tail -1 /tmp/tsel.rerr)"; continue; fi
  if cmp -s /tmp/tsel.got /tmp/tsel.exp; then echo "$n: same ($(wc -l </tmp/tsel.got))"; else echo "$n: DIFF got $(wc -l </tmp/tsel.got) exp $(wc -l </tmp/tsel.exp): only-got $(comm -23 <(sort /tmp/tsel.got) <(sort /tmp/tsel.exp) | head -8 | tr '\n' ' ') only-exp $(comm -13 <(sort /tmp/tsel.got) <(sort /tmp/tsel.exp)| head -8 | tr '\n' ' ')"; fi
done
