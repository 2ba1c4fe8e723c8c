#!/usr/bin/env bash
# m19edit.sh BIN MODEL: edit every page of model 18/19, write, reopen; compare page shots before write vs after reopen
BIN=${1:?bin}; M=${2:-19}
. /work/outside/p9-settings/lib.sh; cd $W
okmsg() { local q=$(xdotool search --name '^Fathomlog$' | tail -1); [ -n "$q" ] && xwininfo -id $q | grep -q IsViewable && { sshot msg-$1 $q; xdotool windowactivate --sync $q; xdotool key Return; sleep 0.4; echo "msg $1"; }; }
[ -n "$(SW)" ] && closew; unsim 2>/dev/null; sleep 4; sim $M; opens
c 265 51; c 419 104; xdotool key --repeat 11 --delay 30 Up; okmsg o2
c 363 51; c 443 113; xdotool key --repeat 2 --delay 50 Up; c 812 113; xdotool key --repeat 2 --delay 50 Up; c 655 182; okmsg dive
c 643 51; c 655 130; sleep 0.3; c 899 130; k ctrl+a; t "23:59"; k Tab; c 518 169; okmsg clock
c 753 51; c 335 110; c 444 110; c 512 110; c 298 178; xdotool key --repeat 3 --delay 50 Up; c 732 178; xdotool key --repeat 2 --delay 50 Down; okmsg other
pages e$M-before noread
L=$(nlog); c 87 21; sleep 1; waitidle; okmsg write; ./writes.py logs/s.log $L
closew; okmsg close; sleep 4.5; opens; pages e$M-after noread
for i in 0 1 2 3 4; do echo "page $i diff px: $(compare -metric AE shots/e$M-before-p$i.png shots/e$M-after-p$i.png null: 2>&1)"; done
