#!/bin/bash
# transfer.sh BINDIR MODEL [dcsim args]: download from dcsim into the running Fathomlog (display DNUM, default 58), answering Yes to questions
W=${OUTSIDE:-/tmp/fathomlog-outside}/diveview2; BB=${1:-${BIN:-build/debug/bin}}; . $W/env.sh; B=$BB; M=$2; shift 2
cd $W; setsid $B/dcsim --model $M "$@" > dcsim$M.out 2>&1 & echo $! > dcsim.pid
sleep 1; main=$(xdotool search --onlyvisible --name ' - Fathomlog' | head -1); xdotool windowactivate --sync $main; xdotool mousemove 418 191 click 1
for i in $(seq 60); do sleep 1
  q=$(xdotool search --onlyvisible --name '^Fathomlog$' 2>/dev/null | head -1)
  if [ -n "$q" ]; then ${XSESSION:-xsession} shot $DNUM $W/shots/q$M-$i.png; xdotool windowactivate --sync $q 2>/dev/null; xdotool key y; sleep 1; continue; fi
  n=$(xdotool search --onlyvisible --name . 2>/dev/null | wc -l); [ $i -gt 8 ] && [ $n -le 1 ] && break
done
sleep 1; kill $(cat dcsim.pid); ${XSESSION:-xsession} shot $DNUM $W/shots/t$M.png
