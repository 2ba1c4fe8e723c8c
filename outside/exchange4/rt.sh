#!/bin/bash
# rt.sh BINDIR SRC.flb TAG : window: export all dives of SRC to flb, CE, Excel (each in its own folder); import flb and CE into empty logbooks; diff every column
B=${1:-${BIN:-build/debug/bin}}; cd ${OUTSIDE:-/tmp/fathomlog-outside}/exchange4; . ./env.sh; B=${1:-$B}; . ./gui.sh
S=$2; T=$3; D=p/$T; rm -rf $D; mkdir -p $D/a $D/b $D/c $D/d $D/e
cp $S $D/src.flb
gstart $W/$D/src.flb; gselall; gexp 0 $W/$D/a/o.flb; gbox 30 $T-m1.png; gbox 3 $T-m1b.png
gselall; gexp 1 $W/$D/b/o.asd; gbox 30 $T-m2.png; gbox 3 $T-m2b.png
gselall; gexp 4 $W/$D/c/o.xlsx; gbox 30 $T-m3.png; gbox 3 $T-m3b.png; gstop
cp p/tmpl.flb $D/d/ce.flb; gstart $W/$D/d/ce.flb; gimp 2 $W/$D/b/o.asd; gbox 30 $T-m4.png; gbox 3 $T-m4b.png; gstop
cp p/tmpl.flb $D/e/fl.flb; gstart $W/$D/e/fl.flb; gimp 0 $W/$D/a/o.flb; gbox 30 $T-m5.png; gbox 3 $T-m5b.png; gstop
for f in src a/o d/ce e/fl; do python3 ${OUTSIDE:-/tmp/fathomlog-outside}/exchange3/dump.py $D/$f.flb > $D/$(basename $f).json; done
python3 cmp.py $D/src.json $D/o.json $D/ce.json $D/fl.json
