#!/bin/bash
# vals.sh BINDIR [LIST] : the hand-entered dive's own values, one per editor opening, OK, read back (work folder
# $OUTSIDE/editor4/r-<list name>). LIST (default vals.lst beside this script) holds lines X|Y|VALUE|COLUMN[|PAGE]:
# the field at X,Y (of the editor page whose tab is at PAGE,37, if given) gets VALUE; COLUMN is read back from Dives.
# Lists: vals*.lst values of the dive's own fields; press*.lst tank pressures and O2; mended.lst the re-check of mended rules.
D=$(cd "$(dirname "$0")" && pwd); LIST=$(realpath "${2:-$D/vals.lst}")
B=${1:-${BIN:-build/debug/bin}}; W=${OUTSIDE:-/tmp/fathomlog-outside}/editor5/r-$(basename "$LIST" .lst)
. $D/env.sh; fresh; start; . $D/env.sh
for t in 1 2 3; do xdotool windowactivate --sync $M; xdotool key alt+d; sleep 0.6; xdotool key Down Return; sleep 1.5; [ "$(q 'select count(*) from Dives where Idx=9;')" = 1 ] && break; done   # Dives > Insert: Idx 9
N=0
one(){ # X Y VALUE COLUMN [PAGE]
  edit; [ -n "$5" ] && { c $5 37; sleep 0.5; }; fld $1 $2 "$3"; N=$((N+1)); local m=$(msgtext v$N); c 632 588; sleep 1.2; local m2=$(msgtext w$N)
  [ -n "$(xdotool search --name '^Edit dive' 2>/dev/null)" ] && { c 718 588; sleep 0.8; }
  printf '%-12s %-14s box:%s | on OK:%s | stored %s\n' "$4" "[$3]" "${m#MSG: }" "${m2#MSG: }" "$(q "select $4 from Dives where Idx=9;")"; }
while IFS='|' read x y v col page; do [ -z "$x" ] && continue; one $x $y "$v" $col $page; done < "$LIST"
edit; es final; c 718 588; sleep 0.5
stopfl
