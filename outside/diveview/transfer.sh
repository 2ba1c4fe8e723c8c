#!/bin/bash
# transfer.sh BINDIR MODEL [extra dcsim args]: download from dcsim into the running Fathomlog (display :37)
. ${OUTSIDE:-/tmp/fathomlog-outside}/diveview/env.sh; B=${1:-$B}; M=$2; shift 2
cd $W; setsid $B/dcsim --model $M "$@" > dcsim$M.out 2>&1 & echo $! > dcsim.pid
sleep 1; xdotool mousemove 131 41 click 1
for i in $(seq 40); do sleep 1
  q=$(xdotool search --onlyvisible --name '^Fathomlog$' 2>/dev/null | head -1)
  if [ -n "$q" ]; then $W/shot.sh q$M; xdotool windowactivate --sync $q 2>/dev/null; xdotool key y; sleep 1; continue; fi
  n=$(xdotool search --onlyvisible --name . 2>/dev/null | wc -l); [ $i -gt 8 ] && [ $n -le 1 ] && break
done
sleep 1; kill $(cat dcsim.pid); $W/shot.sh t$M
