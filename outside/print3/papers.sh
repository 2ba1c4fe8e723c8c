#!/bin/bash
# papers.sh BINDIR LOGBOOK OUTDIR : every report on paper codes not tried before, both orientations, odd orientation values
B=${1:-${BIN:-build/debug/bin}}; L=$2; O=$3; W=${OUTSIDE:-/tmp/fathomlog-outside}/print3; mkdir -p $O
export HOME=$W/home XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/runtime XDG_STATE_HOME=$W/state QT_QPA_PLATFORM=offscreen
for paper in 0 2 3 4 6 7 13 20 27 70 256 -1 99999; do for orient in 0 1 2 -1; do
  C=$O/cfg-$paper-$orient; mkdir -p $C/Fathomlog
  printf '[Print]\nButtonSetup_Tag=1\nPrinterIndex=0\nOrientation=%s\nPaperSize=%s\nComboBox1_Tag=1\nUpDown1_Position=10\nUpDown2_Position=10\n' $orient $paper > $C/Fathomlog/Fathomlog.ini
  for r in profile logbook statistics logpage; do
    [ $orient -lt 0 -o $orient -gt 1 ] && [ $r != logpage ] && continue
    n=$O/p$paper-o$orient-$r
    XDG_CONFIG_HOME=$C timeout 120 $B/printpdf "$L" --report $r --dump $n.pdf > $n.json 2> $n.err; echo "$? $n $(pdfinfo $n.pdf 2>/dev/null| grep -E 'Pages|Page size'|tr -s ' '|tr '\n' ' ')" >> $O/rc.txt
  done
done; done
