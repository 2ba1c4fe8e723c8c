#!/bin/bash
# dcsim-sheets.sh BINDIR : settings sheet of every dcsim model via printpdf --dcsim, metric and imperial; dumps in $W/dcs
B=${1:-${BIN:-build/debug/bin}}; W=${OUTSIDE:-/tmp/fathomlog-outside}/print3; O=$W/dcs; mkdir -p $O
export HOME=$W/home XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/runtime XDG_STATE_HOME=$W/state QT_QPA_PLATFORM=offscreen FATHOMLOG_IRDA_DIR=$W/irda
for u in 0 1; do C=$O/cfg$u; mkdir -p $C/Fathomlog; printf '[SetUnits]\nrgLen_ItemIndex=%s\nrgPressure_ItemIndex=%s\nrgTemp_ItemIndex=%s\nrgVolume_ItemIndex=%s\nrgWeight_ItemIndex=%s\n' $u $u $u $u $u > $C/Fathomlog/Fathomlog.ini
for m in 16 17 18 19 20 24 28; do n=$O/u$u-m$m
 XDG_CONFIG_HOME=$C timeout 120 $B/printpdf --dcsim $m --report settings --dump $n.pdf > $n.json 2>$n.err; echo "$? u$u m$m" ; done; done
