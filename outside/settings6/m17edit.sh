#!/usr/bin/env bash
# m17edit.sh BIN [dcsim opts]: edit personalization/other pages of model 17, write, reopen; compare
BIN=${1:?bin}; shift
. /work/outside/p9-settings/lib.sh; cd $W
okmsg() { local q=$(xdotool search --name '^Fathomlog$' | tail -1); [ -n "$q" ] && xwininfo -id $q | grep -q IsViewable && { sshot msg-$1 $q; xdotool windowactivate --sync $q; xdotool key Return; sleep 0.4; echo "msg $1"; }; }
[ -n "$(SW)" ] && closew; unsim 2>/dev/null; sleep 4; sim 17 "$@"; opens
c 943 51; c 823 208; sleep 0.3; k Down; k Return; c 823 113; sleep 0.3; k Down; k Down; k Return; c 674 140; c 823 344; sleep 0.3; k Down; k Down; k Return; okmsg pers
c 830 51; c 634 279; c 902 279; okmsg other
c 363 51; okmsg dive
pages e17-before noread
L=$(nlog); c 87 21; sleep 1; waitidle; okmsg write; ./writes.py logs/s.log $L
closew; okmsg close; sleep 4.5; opens; pages e17-after noread
for i in 0 1 2 3 4 5 6; do echo "page $i diff px: $(compare -metric AE shots/e17-before-p$i.png shots/e17-after-p$i.png null: 2>&1)"; done
