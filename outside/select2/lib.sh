source ${OUTSIDE:-/tmp/fathomlog-outside}/select2/env.sh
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
