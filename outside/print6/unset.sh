#!/bin/bash
# unset.sh BINDIR LOGBOOK : printpdf every report of dives 6,7,8 (edited to unset values) in metric and imperial on A4, with
# --window too; prints rc, message, and suspicious texts (0 where unset, nan, inf, 1899/1900, negative) from the dumps
B=${1:?bin}; L=${2:?lb}; W=/work/outside/p9-print; cd $W; export QT_QPA_PLATFORM=offscreen HOME=$W/home XDG_RUNTIME_DIR=$W/runtime
mkdir -p cfgm/Fathomlog cfgi/Fathomlog pdf/un
printf '[SetUnits]\nrgLen_ItemIndex=1\nrgPressure_ItemIndex=1\nrgTemp_ItemIndex=1\nrgVolume_ItemIndex=1\nrgWeight_ItemIndex=1\n' > cfgi/Fathomlog/Fathomlog.ini
: > cfgm/Fathomlog/Fathomlog.ini; [ -n "$PAPER" ] && { printf "$PAPER" >> cfgm/Fathomlog/Fathomlog.ini; printf "$PAPER" >> cfgi/Fathomlog/Fathomlog.ini; }
ulimit -v 4000000
for u in m i; do export XDG_CONFIG_HOME=$W/cfg$u
 for r in logbook statistics; do o=pdf/un/$u-$r.pdf; msg=$(timeout 120 $B/printpdf $L --report $r --dump $o 2>&1 >pdf/un/$u-$r.json); echo "$u $r rc=$? ${msg:0:200}"; done
 for d in ${DIVES:-6 7 8}; do for r in profile logpage; do for wnd in "" --window; do o=pdf/un/$u-$r-$d$wnd.pdf
  msg=$(timeout 120 $B/printpdf $L --report $r --dive $d $wnd --dump $o 2>&1 >pdf/un/$u-$r-$d$wnd.json); echo "$u $r $d $wnd rc=$? ${msg:0:200}"; done; done; done; done
