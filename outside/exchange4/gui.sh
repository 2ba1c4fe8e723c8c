# gui.sh: source after env.sh. The helpers of exchange3/gui.sh (gmain, gselall, gimp, gexp, gmsg, gwait ...) and:
# gstart LOGBOOK (refuses only while this folder's own Fathomlog runs), shot on display DNUM, gbox/gboxy (box: Return / Yes),
# gdlgp i|e ROW PATH (the path pasted, for names typing cannot give)
. ${OUTSIDE:-/tmp/fathomlog-outside}/exchange3/gui.sh
gstart(){ [ -f $W/fl.pid ] && kill -0 $(cat $W/fl.pid) 2>/dev/null && { echo "our Fathomlog is running"; return 1; }; setsid $B/Fathomlog -rms "$1" > $W/fl.out 2> $W/fl.err & echo $! > $W/fl.pid; xdotool search --sync --name " - Fathomlog" >/dev/null; sleep 1.5; }
shot(){ ${XSESSION:-xsession} shot $DNUM $W/$1; }
gbox(){ local to=${1:-30} i M; for i in $(seq $((to*5))); do M=$(xdotool search --onlyvisible --name "^(Fathomlog|Error|Warning|Information|Question)$" 2>/dev/null | head -1); [ -n "$M" ] && break; sleep 0.2; done
  [ -z "$M" ] && { echo "NO MESSAGE"; return 1; }; sleep 0.4; import -window $M $W/$2 2>/dev/null; echo "box -> $2"; xdotool windowactivate --sync $M 2>/dev/null; xdotool key Return; sleep 0.6; }
gboxy(){ local to=${1:-30} i M; for i in $(seq $((to*5))); do M=$(xdotool search --onlyvisible --name "^(Fathomlog|Error|Warning|Information|Question)$" 2>/dev/null | head -1); [ -n "$M" ] && break; sleep 0.2; done
  [ -z "$M" ] && { echo "NO MESSAGE"; return 1; }; sleep 0.4; import -window $M $W/$2 2>/dev/null; echo "box -> $2"; xdotool windowactivate --sync $M 2>/dev/null; xdotool key alt+y; sleep 0.5; xdotool search --onlyvisible --name "^Fathomlog$" >/dev/null 2>&1 && [ "$(xdotool search --onlyvisible --name '^Fathomlog$' | head -1)" = "$M" ] && xdotool key Return; sleep 0.5; }
gdlgp(){ # paste the path: $1 = i|e, $2 row, $3 path
  gmain; xdotool key alt+l; sleep 0.5; xdotool key $1; local t=Import; [ $1 = e ] && t=Export
  xdotool search --sync --name "^$t\$" >/dev/null; sleep 0.6
  if [ "$2" != 0 ]; then xdotool mousemove 795 696 click 1; sleep 0.5; xdotool mousemove 566 $((697+22*$2)) click 1; sleep 0.4; fi
  printf '%s' "$3" | xclip -selection clipboard; xdotool mousemove 795 666 click 1; xdotool key ctrl+a; xdotool key ctrl+v; sleep 0.3; xdotool key Return; }
