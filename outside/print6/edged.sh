#!/bin/bash
# edged.sh BINDIR LOGBOOK REPORT W L O [args]: as edge.sh with --dump; runs offsheet.py and overlap.py
B=$1; LB=$2; R=$3; WM=$4; LM=$5; O=$6; shift 6
T=${OUTSIDE:-/tmp/fathomlog-outside}/print5; . $T/env.sh; export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$T/cfgp; mkdir -p $T/cfgp/Fathomlog; cd $T
printf '[Print]\nFormName=" Custom"\nPaperSize=256\nOrientation=%s\nPaperWidth=%s\nPaperLength=%s\n' "$O" "$((WM*10))" "$((LM*10))" > cfgp/Fathomlog/Fathomlog.ini
[ -f extra.ini ] && cat extra.ini >> cfgp/Fathomlog/Fathomlog.ini
out=pdf/d-$(basename $LB .flb)-$R-$WM-$LM-$O; rm -f $out.pdf $out.json
(ulimit -v 4000000; timeout 300 $B/printpdf $LB --report $R --dump "$@" $out.pdf > $out.json 2>$out.err); rc=$?
echo "== $R ${WM}x${LM} o=$O rc=$rc $(head -c 200 $out.err)"
[ $rc = 0 ] && { python3 offsheet.py $out.json $out.pdf; python3 overlap.py $out.json | head -5; }
