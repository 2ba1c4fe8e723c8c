source /work/outside/p9-select/env.sh
S() { xdotool search --onlyvisible --name "^Select$" | head -1; }
shotw() { # shotw WINID file : screenshot of window area with frame
  local g; eval $(xdotool getwindowgeometry --shell $1)
  import -window root -crop $((WIDTH+10))x$((HEIGHT+40))+$((X-5))+$((Y-30)) +repage "$2"; }
clk() { # clk WIN x y : click at client coords
  xdotool mousemove --window $1 $2 $3 click 1; sleep 0.3; }
typ() { xdotool type --delay 30 -- "$1"; sleep 0.2; }
key() { xdotool key "$@"; sleep 0.25; }
shotw() { local ax ay w h
  read ax ay w h < <(xwininfo -id $1 | awk '/Absolute upper-left X/{x=$4}/Absolute upper-left Y/{y=$4}/Width:/{w=$2}/Height:/{h=$2}END{print x,y,w,h}')
  import -window root -crop ${w}x${h}+${ax}+${ay} +repage "$2"; }
S() { xdotool search --onlyvisible --name "^Select$" | head -1; }
ST() { xdotool search --onlyvisible --name "^Statistic$" | head -1; }
shot() { /work/shared/tools/xsession shot 86 shots/$1.png; }
start() { # start LOGBOOK
  (ulimit -v 4000000; setsid /work/outside/bin/Fathomlog $W/$1 >$W/fl.out 2>&1 & echo $! > $W/fl.pid)
  M=$(xdotool search --sync --onlyvisible --name "$1 - Fathomlog"|head -1); sleep 1.5; xdotool windowactivate --sync $M; }
quit() { xdotool windowactivate --sync $M; xdotool key alt+F4; P=$(cat $W/fl.pid); for i in $(seq 50); do kill -0 $P 2>/dev/null || break; sleep 0.2; done; kill -0 $P 2>/dev/null && kill $P; }
