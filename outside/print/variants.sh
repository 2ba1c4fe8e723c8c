#!/bin/bash
# variants.sh BINDIR LOGBOOK OUTDIR  -- print every report with paper/orientation/font/unit variants
B=${1:-${BIN:-build/debug/bin}}; L=$2; O=$3; W=${OUTSIDE:-/tmp/fathomlog-outside}/print
mkdir -p "$O"
export HOME=$W/home XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/runtime XDG_STATE_HOME=$W/state QT_QPA_PLATFORM=offscreen
for units in 0 1; do for paper in 9 1 11 5 8; do for orient in 0 1; do for font in 5 10 20; do
  C=$O/cfg-$units-$paper-$orient-$font; mkdir -p $C/Fathomlog
  cat > $C/Fathomlog/Fathomlog.ini <<INI
[Print]
ButtonSetup_Tag=1
PrinterIndex=0
Orientation=$orient
PaperSize=$paper
ComboBox1_Tag=1
UpDown1_Position=10
UpDown2_Position=$font
CheckBoxTraces_Checked=False

[SetUnits]
rgCoordinate_ItemIndex=0
rgLen_ItemIndex=$units
rgPressure_ItemIndex=$units
rgTemp_ItemIndex=$units
rgVolume_ItemIndex=$units
rgWeight_ItemIndex=$units
INI
  for r in profile logbook statistics logpage; do
    [ $font != 10 ] && [ $r != logbook ] && [ $r != statistics ] && continue
    n=$O/u$units-p$paper-o$orient-f$font-$r
    XDG_CONFIG_HOME=$C timeout 120 $B/printpdf "$L" --report $r --dump $n.pdf > $n.json 2> $n.err; echo "$? $n" >> $O/rc.txt
  done
done; done; done; done
