#!/bin/bash
# edge.sh BINDIR LOGBOOK REPORT W_MM L_MM ORIENT [extra printpdf args] : custom paper W x L (mm), print under ulimit -v 4000000; prints rc, message, pages, size
B=${1:?bin}; LB=$2; R=$3; WM=$4; LM=$5; O=$6; shift 6
. ${OUTSIDE:-/tmp/fathomlog-outside}/print5/env.sh; export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$W/cfgp; mkdir -p $W/cfgp/Fathomlog; cd $W
printf '[Print]\nFormName=" Custom"\nPaperSize=256\nOrientation=%s\nPaperWidth=%s\nPaperLength=%s\n' "$O" "$((WM*10))" "$((LM*10))" > cfgp/Fathomlog/Fathomlog.ini
[ -f extra.ini ] && cat extra.ini >> cfgp/Fathomlog/Fathomlog.ini
out=pdf/e-$R-$WM-$LM-$O.pdf; rm -f $out
msg=$( (ulimit -v 4000000; timeout 120 $B/printpdf $LB --report $R "$@" $out) 2>&1 >/dev/null ); rc=$?
echo "$R ${WM}x${LM} o=$O rc=$rc $(pdfinfo $out 2>/dev/null | grep -E 'Pages|Page size' | tr -s ' ' | tr '\n' ' ') :: ${msg#printpdf: }"
