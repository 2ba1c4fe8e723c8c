#!/bin/bash
# gen.sh BINDIR LOGBOOK OUTDIR "DIVES" : profile+logpage dumps (with and without --window) and diveviewdump, metric (cfgm) and imperial (cfgi)
. ${OUTSIDE:-/tmp/fathomlog-outside}/print4/env.sh; B=${1:-$B}; L=$2; O=$3; mkdir -p $O; export QT_QPA_PLATFORM=offscreen
for u in m i; do for n in $4; do
  for r in profile logpage; do for w in "" --window; do
    XDG_CONFIG_HOME=$W/cfg$u timeout 120 $B/printpdf $L --report $r --dive $n $w --dump $O/$r$w-$u-$n.pdf > $O/$r$w-$u-$n.json 2>$O/$r$w-$u-$n.err; echo "$? $r$w $u $n" >> $O/rc.txt
  done; done
  XDG_CONFIG_HOME=$W/cfg$u timeout 60 $B/diveviewdump $L $n --cursor 0 > $O/dv-$u-$n.json 2>$O/dv-$u-$n.err
done; done
