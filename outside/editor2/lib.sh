. ${OUTSIDE:-/tmp/fathomlog-outside}/editor2/env.sh
OX=416; OY=185
clk(){ xdotool mousemove $(( $1+OX )) $(( $2+OY )) click 1; sleep 0.25; }
fld(){ clk $1 $2; xdotool key ctrl+a; sleep 0.1; xdotool type --delay 30 -- "$3"; sleep 0.1; xdotool key ${4:-Tab}; sleep 0.3; }
shot(){ ${XSESSION:-/work/shared/tools/xsession} shot 38 ${OUTSIDE:-/tmp/fathomlog-outside}/editor2/shots/$1.png; convert ${OUTSIDE:-/tmp/fathomlog-outside}/editor2/shots/$1.png -crop 770x610+416+185 ${OUTSIDE:-/tmp/fathomlog-outside}/editor2/shots/$1c.png; }
wins(){ xdotool search --name . 2>/dev/null | while read w; do n=$(xdotool getwindowname $w); [ -n "$n" ] && echo "$w $n $(xdotool getwindowgeometry $w | tr '\n' ' ')"; done; }
msgwin(){ xdotool search --name '^Fathomlog$' 2>/dev/null | while read w; do g=$(xdotool getwindowgeometry $w | awk '/Geometry/{print $2}'); [ "$g" != "1x1" ] && echo $w; done | head -1; }
# try X Y VALUE LABEL : type into field, Tab, capture field or message
try(){ fld $1 $2 "$3"; sleep 0.3; m=$(msgwin); if [ -n "$m" ]; then eval $(xdotool getwindowgeometry --shell $m); import -window root -crop ${WIDTH}x${HEIGHT}+$X+$Y ${OUTSIDE:-/tmp/fathomlog-outside}/editor2/shots/t_$4.png; xdotool key Return; sleep 0.3; xdotool key Escape; sleep 0.2; echo "$4 [$3]: MSG"; else import -window root -crop 260x26+$(( $1+OX-110 ))+$(( $2+OY-13 )) ${OUTSIDE:-/tmp/fathomlog-outside}/editor2/shots/t_$4.png; echo "$4 [$3]: accepted"; fi; }
