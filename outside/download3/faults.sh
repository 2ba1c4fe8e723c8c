#!/bin/bash
# faults.sh BIN  run each dcsim fault switch against a tool-bar Transfer into the open logbook (Fathomlog on :32 running)
B=${1:-${BIN:-build/debug/bin}}; . ${OUTSIDE:-/tmp/fathomlog-outside}/download/drv.sh
BOOK=$(BK ${BOOKNAME:-faults}); k=0
while read -r tag args; do
  [ -z "$tag" ] && continue; k=$((k+1)); ser=$((${SERBASE:-7700}+k))
  sim $tag --model 17 --serial $ser --dives 4 $args
  do_transfer $tag y
  cnt=$($S/q.sh "$BOOK" "select count(*) from Dives where DiveComputerNumber=$ser;" | tail -1)
  echo "== $tag ($args) serial=$ser stored=$cnt boxes: $(ls $S/msg-$tag-* 2>/dev/null | xargs -n1 basename 2>/dev/null | tr '\n' ' ')"
  echo "   requests: $(tr '\n' '|' < $S/sim-$tag.log)"
  kill $SIMPID 2>/dev/null; wait $SIMPID 2>/dev/null
done
