#!/bin/bash
# scan.sh BINDIR LOGBOOK DIVE STEP : readouts in metric and imperial at every STEP samples -> scan-<dive>.jsonl
B=${1:-${BIN:-build/debug/bin}}; L=$2; N=$3; S=${4:-10}; W=${OUTSIDE:-/tmp/fathomlog-outside}/diveview2; BB=$B; . $W/env.sh; B=$BB
out=$W/scan-$(basename $L .flb)-$N.jsonl; : > $out
max=$($B/diveviewdump $L $N --cursor 999999 | python3 -c "import json,sys;print(json.load(sys.stdin)['cursor'])")
for c in $(seq 0 $S $max) $max; do
  m=$(XDG_CONFIG_HOME=$W/cfg $B/diveviewdump $L $N --cursor $c)
  i=$(XDG_CONFIG_HOME=$W/cfgimp $B/diveviewdump $L $N --cursor $c)
  echo "{\"c\":$c,\"m\":$m,\"i\":$i}" | tr -d '\n' >> $out; echo >> $out
done
echo $out
