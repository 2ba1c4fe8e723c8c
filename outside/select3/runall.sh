#!/bin/bash
# runall.sh BINDIR LOGBOOK CRITDIR : divesel and logstats --selection vs ref.py for every CRITDIR/*.json
B=${1:-/work/outside/bin}; L=${2:-m.flb}; C=${3:-cm}; cd /work/outside/p9-select; source env.sh
for c in $C/*.json; do n=$(basename $c .json)
  $B/divesel $L $c > /tmp/p9s.got 2>/tmp/p9s.err; rc=$?
  python3 ref.py sel $L $c > /tmp/p9s.exp 2>/tmp/p9s.rerr; rrc=$?
  if [ $rc -ne 0 ] || [ $rrc -ne 0 ]; then s="divesel rc=$rc $(head -c 150 /tmp/p9s.err) | ref rc=$rrc $(tail -1 /tmp/p9s.rerr)";
  elif cmp -s /tmp/p9s.got /tmp/p9s.exp; then s="sel same [$(tr '\n' ' ' </tmp/p9s.got)]"; else s="sel DIFF got [$(tr '\n' ' ' </tmp/p9s.got)] exp [$(tr '\n' ' ' </tmp/p9s.exp)]"; fi
  if [ $rc -eq 0 ]; then $B/logstats $L --selection $c > /tmp/p9s.json 2>/tmp/p9s.err || s="$s; logstats rc=$?"; s="$s; stats $(HALFOPEN=1 python3 ref.py cmp $L /tmp/p9s.json $4 --sel $c 2>&1 | grep -E '^(DIFF|differences|Trace)' | tr '\n' ' ' | cut -c1-200)"; fi
  echo "$n: $s"
done
