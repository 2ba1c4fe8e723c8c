#!/bin/bash
# repro-noprofile-unit.sh BINDIR: a dive without a profile, units set to ft/°F: the emulated display's
# info mode stays 3 (Celsius) while DepthUnit follows the settings.
B=${1:-${BIN:-build/debug/bin}}; W=${OUTSIDE:-/tmp/fathomlog-outside}/diveview; T=$(mktemp -d)
mkdir -p $T/cfg/Fathomlog; cp $W/cfg/Fathomlog/Fathomlog.ini $T/cfg/Fathomlog/
sed -i 's/^rgLen_ItemIndex=.*/rgLen_ItemIndex=1/; s/^rgTemp_ItemIndex=.*/rgTemp_ItemIndex=1/' $T/cfg/Fathomlog/Fathomlog.ini
cp $W/demo6.flb $T/l.flb   # demo logbook + Dives > Insert (dive 23, no profile) + downloads
for n in 23 22; do
 HOME=$T XDG_CONFIG_HOME=$T/cfg XDG_DATA_HOME=$T XDG_RUNTIME_DIR=$T XDG_STATE_HOME=$T $B/diveviewdump $T/l.flb $n --cursor 10 | python3 -c "
import json,sys;d=json.load(sys.stdin);o=(d.get('readout') or {}).get('display',{}).get('Orvisto');print('dive $n has_profile',d['has_profile'],'orvisto',o and {k:o[k] for k in ('DepthUnit','InfoMode','Temperature')})"
done; rm -rf $T
