#!/bin/bash
# runstats.sh BINDIR LOGBOOK [--ft] : logstats --selection vs ref.py for every crit/*.json
B=${1:-${BIN:-build/debug/bin}}; L=${2:-edge.flb}; FT=$3; cd ${OUTSIDE:-/tmp/fathomlog-outside}/select; source env.sh
$B/logstats $L > /tmp/tst.json || echo "logstats all rc=$?"; echo "all: $(HALFOPEN=1 python3 ref.py cmp $L /tmp/tst.json $FT | tail -1)"
for c in crit/*.json; do n=$(basename $c .json)
  $B/logstats $L --selection $c > /tmp/tst.json 2>/tmp/tst.err || { echo "$n: logstats rc=$? $(head -c 200 /tmp/tst.err)"; continue; }
  echo "$n: $(HALFOPEN=1 python3 ref.py cmp $L /tmp/tst.json $FT --sel $c 2>&1 | grep -v '^  ' | tr '\n' ' ' | cut -c1-300)"
done
