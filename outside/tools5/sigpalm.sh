#!/bin/bash
# sigpalm.sh BIN : palmimport of 20,000 dives killed by SIGTERM/SIGINT/SIGKILL at points after its journal appears; the logbook checked
B=${1:?bin}; T=${OUTSIDE:-/tmp/fathomlog-outside}/tools5; . $T/env.sh; B=$1; cd $T/sig
set -m; for sig in ${SIGS:-TERM INT KILL}; do for d in ${DS:-0 0.5 2 5 9 14 17}; do
 rm -f P.flb*; cp Demo.flb P.flb
 $B/palmimport P.flb big.xml > o.txt 2> e.txt & pid=$!
 for i in $(seq 400); do [ -e P.flb-journal ] && break; sleep 0.05; done; j=$( [ -e P.flb-journal ] && echo J || echo noJ)
 sleep $d; kill -$sig $pid; wait $pid; rc=$?
 left=$(ls -a | grep -v -E '^(\.|\.\.|Demo.flb|tmpl.flb|big.xml|o.txt|e.txt|P.flb)$' | tr '\n' ' ')
 n=$(sq P.flb 'select count(*) from Dives' 2>&1); ic=$(sq P.flb 'pragma integrity_check' 2>&1 | head -1)
 echo "$sig +$d ($j) rc=$rc out='$(cat o.txt e.txt | head -c 150 | tr '\n' ' ')' dives=$n ic=$ic leftover=[$left]"
done; done
