# gui.sh: source after env.sh.  gstart LOGBOOK ; gimp ROW PATH ; gexp ROW PATH ; gmsg (copies the message box text, presses Return) ; gstop
gstart(){ pgrep -f "^$B/Fathomlog" >/dev/null && { echo "another Fathomlog is running"; return 1; }; setsid $B/Fathomlog -rms "$1" > $W/fl.out 2> $W/fl.err & echo $! > $W/fl.pid; xdotool search --sync --name " - Fathomlog" >/dev/null; sleep 1.5; }
gstop(){ kill $(cat $W/fl.pid) 2>/dev/null; for i in $(seq 50); do kill -0 $(cat $W/fl.pid) 2>/dev/null || break; sleep 0.1; done; }
gmain(){ WID=$(xdotool search --name " - Fathomlog" | head -1); xdotool windowactivate --sync $WID; }
gselall(){ gmain; xdotool mousemove 500 749 click 1; sleep 0.3; xdotool key ctrl+a; sleep 0.3; }
gdlg(){ # $1 = i|e, $2 row, $3 path
  gmain; xdotool key alt+l; sleep 0.5; xdotool key $1; local t=Import; [ $1 = e ] && t=Export
  xdotool search --sync --name "^$t\$" >/dev/null; sleep 0.6
  if [ "$2" != 0 ]; then xdotool mousemove 795 696 click 1; sleep 0.5; xdotool mousemove 566 $((697+22*$2)) click 1; sleep 0.4; fi
  xdotool mousemove 795 666 click 1; xdotool key ctrl+a; xdotool type --delay 10 "$3"; xdotool key Return; }
gimp(){ gdlg i "$@"; }
gexp(){ gdlg e "$@"; }
# wait for a message box (a window named Fathomlog without " - "), copy its text
gmsg(){ local to=${1:-60} i; for i in $(seq $((to*5))); do
    M=$(xdotool search --onlyvisible --name "^(Fathomlog|Error|Warning|Information|Question)$" 2>/dev/null | head -1); [ -n "$M" ] && break; sleep 0.2; done
  [ -z "$M" ] && { echo "NO MESSAGE"; return 1; }
  xdotool windowactivate --sync $M 2>/dev/null; sleep 0.3; echo -n | xclip -selection clipboard; xdotool key ctrl+c; sleep 0.2
  echo "MSG: $(xclip -o -selection clipboard 2>/dev/null | tr '\n' ' ' | sed 's/-\{5,\}//g')"; xdotool key Return; sleep 0.5; }
shot(){ /work/shared/tools/xsession shot $DNUM $W/$1; }
# gwait: wait for a message box and save it to $W/$1, press Return
gwait(){ local M i; for i in $(seq 300); do M=$(xdotool search --onlyvisible --name "^(Fathomlog|Error|Warning|Information|Question)$" 2>/dev/null | head -1); [ -n "$M" ] && break; sleep 0.2; done
  [ -z "$M" ] && { echo "NO MESSAGE"; return 1; }; sleep 0.4; import -window $M $W/$1 2>/dev/null; xdotool windowactivate --sync $M 2>/dev/null; xdotool key Return; sleep 0.6; }
# gdlgp i|e ROW PATH (the path pasted, for names typing cannot give)
gstart(){ [ -f $W/fl.pid ] && kill -0 $(cat $W/fl.pid) 2>/dev/null && { echo "our Fathomlog is running"; return 1; }; setsid $B/Fathomlog -rms "$1" > $W/fl.out 2> $W/fl.err & echo $! > $W/fl.pid; xdotool search --sync --name " - Fathomlog" >/dev/null; sleep 1.5; }
shot(){ /work/shared/tools/xsession shot $DNUM $W/$1; }
gbox(){ local to=${1:-30} i M; for i in $(seq $((to*5))); do M=$(xdotool search --onlyvisible --name "^(Fathomlog|Error|Warning|Information|Question)$" 2>/dev/null | head -1); [ -n "$M" ] && break; sleep 0.2; done
  [ -z "$M" ] && { echo "NO MESSAGE"; return 1; }; sleep 0.4; import -window $M $W/$2 2>/dev/null; echo "box -> $2"; xdotool windowactivate --sync $M 2>/dev/null; xdotool key Return; sleep 0.6; }
gboxy(){ local to=${1:-30} i M; for i in $(seq $((to*5))); do M=$(xdotool search --onlyvisible --name "^(Fathomlog|Error|Warning|Information|Question)$" 2>/dev/null | head -1); [ -n "$M" ] && break; sleep 0.2; done
  [ -z "$M" ] && { echo "NO MESSAGE"; return 1; }; sleep 0.4; import -window $M $W/$2 2>/dev/null; echo "box -> $2"; xdotool windowactivate --sync $M 2>/dev/null; xdotool key alt+y; sleep 0.5; xdotool search --onlyvisible --name "^Fathomlog$" >/dev/null 2>&1 && [ "$(xdotool search --onlyvisible --name '^Fathomlog$' | head -1)" = "$M" ] && xdotool key Return; sleep 0.5; }
gdlgp(){ # paste the path: $1 = i|e, $2 row, $3 path
  gmain; xdotool key alt+l; sleep 0.5; xdotool key $1; local t=Import; [ $1 = e ] && t=Export
  xdotool search --sync --name "^$t\$" >/dev/null; sleep 0.6
  if [ "$2" != 0 ]; then xdotool mousemove 795 696 click 1; sleep 0.5; xdotool mousemove 566 $((697+22*$2)) click 1; sleep 0.4; fi
  printf '%s' "$3" | xclip -selection clipboard; xdotool mousemove 795 666 click 1; xdotool key ctrl+a; xdotool key ctrl+v; sleep 0.3; xdotool key Return; }
