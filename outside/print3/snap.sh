#!/bin/bash
# snap.sh BINDIR : every snapshot in snap/ through both sheets; rc and error text in snap/rc.txt
B=${1:-${BIN:-build/debug/bin}}; W=${OUTSIDE:-/tmp/fathomlog-outside}/print3; O=$W/snap/out; mkdir -p $O; : > $W/snap/rc.txt
export HOME=$W/home XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/runtime XDG_STATE_HOME=$W/state QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$W/dcs/cfg0
for f in $W/snap/*.json; do b=$(basename $f .json); for r in settings attentions; do
 timeout 60 $B/printpdf $f --report $r --dump $O/$b-$r.pdf > $O/$b-$r.json 2>$O/$b-$r.err; echo "$? $b $r $(head -c 150 $O/$b-$r.err|tr '\n' ' ')" >> $W/snap/rc.txt; done; done
