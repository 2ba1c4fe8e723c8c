#!/bin/bash
# least.sh BINDIR LOGBOOK : for each report (dives 6 7 8 for the one-dive reports), units m and i, orientation 0/1: custom 20x20 mm,
# read the least sheet the refusal names, print on it; report rc/pages and items off the sheet (offsheet.py)
B=${1:?bin}; L=${2:?lb}; W=/work/outside/p9-print; cd $W; export QT_QPA_PLATFORM=offscreen HOME=$W/home XDG_RUNTIME_DIR=$W/runtime; ulimit -v 4000000
mkdir -p cfgl/Fathomlog pdf/ls
run(){ # u o w l report args
 local u=$1 o=$2 w=$3 l=$4 r=$5; shift 5
 { [ $u = i ] && printf '[SetUnits]\nrgLen_ItemIndex=1\nrgPressure_ItemIndex=1\nrgTemp_ItemIndex=1\nrgVolume_ItemIndex=1\nrgWeight_ItemIndex=1\n'
   printf '[Print]\nFormName=" Custom"\nPaperSize=256\nOrientation=%s\nPaperWidth=%s\nPaperLength=%s\n' $o $((w*10)) $((l*10)); } > cfgl/Fathomlog/Fathomlog.ini
 XDG_CONFIG_HOME=$W/cfgl timeout 120 $B/printpdf $L --report $r "$@" --dump pdf/ls/o.pdf 2>&1 >pdf/ls/o.json; }
for u in m i; do for o in 0 1; do for rd in logbook statistics "profile 6" "profile 7" "profile 8" "logpage 6" "logpage 7" "logpage 8"; do
 set -- $rd; r=$1; a=${2:+--dive $2}
 m=$(run $u $o 20 20 $r $a); s=$(echo "$m" | grep -o 'at least [0-9]* x [0-9]* mm' | head -1)
 if [ -z "$s" ]; then echo "$u o$o $rd: no size named: ${m:0:160}"; continue; fi
 w=$(echo $s | awk '{print $3}'); l=$(echo $s | awk '{print $5}')
 m2=$(run $u $o $w $l $r $a); rc=$?
 echo "$u o$o $rd: least $w x $l -> rc=$rc pages=$(pdfinfo pdf/ls/o.pdf 2>/dev/null | awk '/Pages/{print $2}') ${m2:0:120} $(python3 offsheet.py pdf/ls/o.json pdf/ls/o.pdf 2>&1 | tail -1)"
done; done; done
