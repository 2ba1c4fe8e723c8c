#!/bin/bash
# transfer.sh BINDIR MODEL [dcsim args]: download from dcsim into the running Fathomlog (display :67), answering Yes to questions
W=${OUTSIDE:-/tmp/fathomlog-outside}/diveview3; BB=$1; . $W/env.sh; B=$BB; M=$2; shift 2
cd $W; setsid $B/dcsim --model $M "$@" > dcsim$M.out 2>&1 & echo $! > dcsim.pid
for i in $(seq 50); do ls $FATHOMLOG_IRDA_DIR 2>/dev/null | grep -q . && break; sleep 0.1; done
main=$(xdotool search --onlyvisible --name ' - Fathomlog' | head -1); xdotool windowactivate --sync $main; xdotool mousemove 418 192 click 1
for i in $(seq 60); do sleep 1
  q=$(xdotool search --onlyvisible --name '^Fathomlog$' 2>/dev/null | head -1)
  if [ -n "$q" ]; then /work/shared/tools/xsession shot 67 $W/shots/q$M-$i.png; xdotool windowactivate --sync $q 2>/dev/null; xdotool key y; sleep 1; xdotool search --onlyvisible --name "^Fathomlog$" >/dev/null && xdotool key Return; continue; fi
  n=$(xdotool search --onlyvisible --name . 2>/dev/null | wc -l); [ $i -gt 8 ] && [ $n -le 1 ] && break
done
kill $(cat dcsim.pid); /work/shared/tools/xsession shot 67 $W/shots/t$M.png
