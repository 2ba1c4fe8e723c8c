#!/bin/bash
# printchk.sh BIN_DIR : printpdf of logbook/statistics/logpage/profile on A10 and A7 (portrait, landscape), under ulimit -v 4000000
B=${1:?bin}; T=${OUTSIDE:-/tmp/fathomlog-outside}/print5/rc; mkdir -p $T; cd $T; mkdir -p w5 home data cache run state irda; cp -n ${OUTSIDE:-/tmp/fathomlog-outside}/print5/demo.flb w5/Demo.flb
export HOME=$T/home XDG_CONFIG_HOME=$T/pcfg XDG_DATA_HOME=$T/data XDG_CACHE_HOME=$T/cache XDG_RUNTIME_DIR=$T/run XDG_STATE_HOME=$T/state FATHOMLOG_IRDA_DIR=$T/irda QT_QPA_PLATFORM=offscreen
mkdir -p pcfg/Fathomlog pdf
for paper in A10 A7; do for o in 0 1; do
 printf '[Print]\nFormName=%s\nPaperSize=0\nOrientation=%s\n' "$paper" "$o" > pcfg/Fathomlog/Fathomlog.ini
 for r in logbook statistics logpage profile; do rm -f pdf/o.pdf
  out=$( (ulimit -v 4000000; /usr/bin/time -f "maxrss=%MKB t=%es" timeout 60 $B/printpdf w5/Demo.flb --report $r --dive 1 pdf/o.pdf) 2>&1 | tr '\n' ' ')
  echo "$paper o=$o $r rc=${PIPESTATUS[0]}: $out | pdf: $(pdfinfo pdf/o.pdf 2>/dev/null | grep -E 'Pages|Page size' | tr -s ' ' | tr '\n' ' ' || echo none)"
 done; done; done
