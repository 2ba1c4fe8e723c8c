# second instance helpers: start2, SW2, MW2 ; c2 X Y ; also SW1 by pid
start2() { (cd $W/i2; HOME=$W/i2/home XDG_CONFIG_HOME=$W/i2/cfg XDG_DATA_HOME=$W/i2/data XDG_CACHE_HOME=$W/i2/cache XDG_RUNTIME_DIR=$W/i2/run XDG_STATE_HOME=$W/i2/state $BIN/Fathomlog -rms >> logs/fl.out 2>> logs/fl.err & echo $! > logs/fl.pid); for i in $(seq 50); do [ -n "$(MW2)" ] && break; sleep 0.3; done; sleep 1; }
P1() { cat $W/logs/fl.pid; }
P2() { cat $W/i2/logs/fl.pid; }
SWp() { xdotool search --all --pid $1 --name '^Dive Computer Settings$' 2>/dev/null | head -1; }
MWp() { xdotool search --all --pid $1 --name 'Fathomlog  \[User' 2>/dev/null | head -1; }
MW2() { MWp $(P2); }
# cw WIN X Y : click in window
cw() { xdotool windowactivate --sync $1 >/dev/null 2>&1; xdotool mousemove --window $1 $2 $3 click 1; sleep 0.25; }
openp() { local m=$(MWp $1); xdotool windowactivate --sync $m; sleep 0.3; xdotool mousemove --window $m 145 18 click 1; sleep 0.6; xdotool mousemove 506 289 click 1; for i in $(seq 60); do local s=$(SWp $1); [ -n "$s" ] && xwininfo -id $s | grep -q IsViewable && break; sleep 0.3; done; waitidle; }
openp() { local m=$(MWp $1); xdotool windowactivate --sync $m; sleep 0.3; eval $(xdotool getwindowgeometry --shell $m); xdotool mousemove --window $m 145 18 click 1; sleep 0.6; xdotool mousemove $((X+218)) $((Y+139)) click 1; for i in $(seq 60); do local s=$(SWp $1); [ -n "$s" ] && xwininfo -id $s | grep -q IsViewable && break; sleep 0.3; done; waitidle; }
openp() { local m=$(MWp $1); xdotool windowactivate --sync $m; sleep 0.4; xdotool key alt+o; sleep 0.5; for i in 1 2 3 4; do xdotool key Down; sleep 0.1; done; xdotool key Return; for i in $(seq 60); do local s=$(SWp $1); [ -n "$s" ] && xwininfo -id $s | grep -q IsViewable && break; sleep 0.3; done; waitidle; }
openp() { local m=$(MWp $1); xdotool windowactivate --sync $m; sleep 0.4; eval $(xdotool getwindowgeometry --shell $m)
  for a in 1 2 3; do xdotool mousemove --window $m 145 10 click 1; sleep 0.7; xdotool search --onlyvisible --pid $1 --class '' 2>/dev/null >/dev/null; 
    if [ "$(import -window root -crop 1x1+$((X+219))+$((Y+119)) -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]*')" != "" ]; then :; fi
    local n=$(xwininfo -root -tree | grep -c "$(printf '0x%x' $m | cut -c1-5).*has no name.*+$((X))" ); break; done
  xdotool mousemove $((X+219)) $((Y+119)) click 1; for i in $(seq 60); do local s=$(SWp $1); [ -n "$s" ] && xwininfo -id $s | grep -q IsViewable && break; sleep 0.3; done; waitidle; }
openp() { local m=$(MWp $1); xdotool windowactivate --sync $m; sleep 0.4; eval $(xdotool getwindowgeometry --shell $m)
  xdotool mousemove --window $m 145 10 click 1; sleep 0.8
  xdotool mousemove $((X+219)) $((Y+119)) click 1; for i in $(seq 60); do local s=$(SWp $1); [ -n "$s" ] && xwininfo -id $s | grep -q IsViewable && break; sleep 0.3; done; waitidle; }
