#!/bin/bash
# scanm.sh BINDIR LOGBOOK DIVE STEP : metric readouts every STEP samples -> scanm-<book>-<dive>.jsonl
B=${1:-${BIN:-build/debug/bin}}; L=$2; N=$3; S=${4:-15}; W=${OUTSIDE:-/tmp/fathomlog-outside}/diveview2; BB=$B; . $W/env.sh; B=$BB
out=$W/scanm-$(basename $L .flb)-$N.jsonl; : > $out
max=$(XDG_CONFIG_HOME=$W/cfgm $B/diveviewdump $L $N --cursor 999999 | python3 -c "import json,sys;print(json.load(sys.stdin)['cursor'])")
for c in $(seq 0 $S $max) $max; do
  echo "{\"c\":$c,\"m\":$(XDG_CONFIG_HOME=$W/cfgm $B/diveviewdump $L $N --cursor $c | tr -d '\n')}" >> $out
done
