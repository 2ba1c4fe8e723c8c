#!/bin/bash
# repro-neg.sh BINDIR : F2 a typed -1 (MB-level, Dive Time Alarm) or any negative time (Interval,
# Desat. Before, No Fly Before) silently replaces a stored value by "not set" ($OUTSIDE/editor4/r-neg, display DNUM)
B=${1:-${BIN:-build/debug/bin}}; W=${OUTSIDE:-/tmp/fathomlog-outside}/editor5/r-neg
. $(dirname "$0")/env.sh; fresh; start; . $(dirname "$0")/env.sh
xdotool windowactivate --sync $M; xdotool key alt+d; sleep 0.4; xdotool key Down Return; sleep 1.5   # Dives > Insert: dive Idx 9, no profile
N=0
one(){ N=$((N+1)); edit; fld $1 $2 "$3"; local m=$(msgtext v$N); c 632 588; sleep 1.2; local m2=$(msgtext w$N)
  [ -n "$(xdotool search --name '^Edit dive' 2>/dev/null)" ] && { c 718 588; sleep 0.8; }
  printf '%-13s %-8s box after Tab: %-18s stored: %s\n' "$4" "[$3]" "$([ "$m" = "(no message box)" ] && echo none || echo "yes (msg-v$N.png)")" "$(q "select $4 from Dives where Idx=9;")"; }
one 615 69 3 SecFact;      one 615 69 -1 SecFact;      one 615 69 -3 SecFact
one 615 125 45 TimeLimit;  one 615 125 -1 TimeLimit;   one 615 125 -45 TimeLimit
one 615 293 2:00 NoFlyBefore; one 615 293 -1:00 NoFlyBefore
one 233 125 1:30 Intvl;    one 233 125 -1:30 Intvl
one 615 181 3:00 DesatBefore; one 615 181 -5:00 DesatBefore
edit; es editor-after; c 718 588; sleep 0.5
stopfl
