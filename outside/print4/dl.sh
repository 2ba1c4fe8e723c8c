#!/bin/bash
# dl.sh BINDIR MODEL [dcsim args] : with Fathomlog on display DNUM (default 52), transfer from dcsim MODEL via the tool button, answer Yes to questions
. ${OUTSIDE:-/tmp/fathomlog-outside}/print4/env.sh; B=${1:-$B}; M=$2; shift 2
cd $W; setsid $B/dcsim --model $M "$@" > out/dcsim$M.out 2>&1 & echo $! > dcsim.pid
for i in $(seq 40); do grep -q published out/dcsim$M.out && break; sleep 0.1; done
sleep 4.2; MW=$(xdotool search --onlyvisible --name ' - Fathomlog'|head -1); xdotool windowactivate --sync $MW; eval $(xdotool getwindowgeometry --shell $MW); xdotool mousemove $((X+129)) $((Y+22)) click 1
for i in $(seq 60); do sleep 1
  q=$(xdotool search --onlyvisible --name '^Fathomlog$' 2>/dev/null | head -1)
  if [ -n "$q" ]; then ${XSESSION:-xsession} shot $DNUM out/q$M-$i.png; xdotool windowactivate --sync $q 2>/dev/null; xdotool key alt+y; sleep 1; continue; fi
  n=$(xdotool search --onlyvisible --name . 2>/dev/null | wc -l); [ $i -gt 6 ] && [ $n -le 1 ] && break
done
sleep 1; kill $(cat dcsim.pid); ${XSESSION:-xsession} shot $DNUM out/t$M.png
