#!/bin/bash
# dl.sh BINDIR OUT.flb : downloads 2 dives from dcsim of each model into a fresh logbook (window on display DNUM, default 55)
B=${1:-${BIN:-build/debug/bin}}; cd ${OUTSIDE:-/tmp/fathomlog-outside}/exchange4; . ./env.sh; B=${1:-$B}; . ./gui.sh
OUT=$2; cp p/tmpl.flb $OUT; gstart $OUT
for m in "16" "17 --variant 0" "17 --variant 2 --gas" "18" "19" "20" "24" "28"; do
  tag=m$(echo $m | tr -dc 0-9); ser=77$(echo $m | tr -dc 0-9 | cut -c1-4)
  $B/dcsim --model $m --dives 2 --serial $ser --clock "2025-06-0$((RANDOM%9+1)) 10:00" > sim-$tag.out 2>&1 & SP=$!
  for i in $(seq 40); do grep -q published sim-$tag.out && break; sleep 0.1; done
  sleep 4.2; gmain; xdotool mousemove 418 192 click 1
  n=0; while [ $n -lt 6 ]; do gboxy 25 dl-$tag-$n.png || break; n=$((n+1)); done
  kill $SP; wait $SP 2>/dev/null
  echo "$tag: $(q $OUT 'select count(*) from Dives;' | tail -1)"
done
gstop
