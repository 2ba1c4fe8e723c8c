. ${OUTSIDE:-/tmp/fathomlog-outside}/settings/env.sh
SW() { xdotool search --name '^Dive Computer Settings$' | head -1; }
MW() { xdotool search --name 'Fathomlog  \[User' | head -1; }
# click relative to settings window client
c() { local w=$(SW); xdotool mousemove --window $w $1 $2 click ${3:-1}; sleep 0.25; }
dc() { local w=$(SW); xdotool mousemove --window $w $1 $2 click --repeat 2 1; sleep 0.25; }
k() { xdotool key --delay 60 "$@"; sleep 0.15; }
t() { xdotool type --delay 40 -- "$1"; sleep 0.15; }
paste() { printf '%s' "$1" | xclip -selection clipboard; sleep 0.1; xdotool key ctrl+v; sleep 0.2; }
shot() { ${XSESSION:-/work/shared/tools/xsession} shot 35 $W/shots/$1.png; }
geo() { xwininfo -id $1 | awk '/Absolute upper-left X/{x=$4}/Absolute upper-left Y/{y=$4}/Width/{w=$2}/Height/{h=$2}END{print w"x"h"+"x"+"y}'; }
sshot() { local w=${2:-$(SW)}; import -window root -crop $(geo $w) +repage $W/shots/$1.png; }
wins() { xwininfo -root -tree | grep -E '"(Fathomlog|Dive Computer|Demo|Warning|Question|Information|Critical|Setting|Reset|Verify|Error|Not )' ; xwininfo -root -tree | grep -E '^\s+0x[0-9a-f]+ "[^"]+": \("Fathomlog' ; }
# crop of settings window: part NAME WxH+X+Y
part() { import -window root -crop $(geo ${3:-$(SW)}) +repage png:- | convert png:- -crop $2 +repage $W/shots/$1.png; }
opensettings() { local m=$(MW); xdotool windowactivate --sync $m; sleep 0.3; xdotool key alt+o; sleep 0.5; for i in 1 2 3 4; do xdotool key Down; sleep 0.1; done; xdotool key Return; }
waitread() { for i in $(seq 60); do sleep 0.5; local w=$(SW); [ -n "$w" ] && xwininfo -id $w | grep -q IsViewable && [ "$(xwininfo -id $w | awk '/Width/{print $2}')" -gt 900 ] && break; done; sleep 1; }
LOGF=${LOGF:-$W/logs/m17.log}
waitidle() { local a b; sleep 1; for i in $(seq 80); do a=$(cat $W/logs/*.log 2>/dev/null | wc -l); sleep 1.2; b=$(cat $W/logs/*.log 2>/dev/null| wc -l); [ "$a" = "$b" ] && break; done; }
startfl() { (cd $W; ./bin/Fathomlog -rms "$@" >> logs/fl.out 2>> logs/fl.err & echo $! > logs/fl.pid); for i in $(seq 50); do [ -n "$(MW)" ] && break; sleep 0.3; done; sleep 1; }
