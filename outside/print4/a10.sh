#!/bin/bash
# a10.sh BINDIR [REPORT_INDEX] : fresh user on display DNUM (default 52), demo logbook, Logbook > Print, Setup... page size A10, report (1 logbook, 2 statistics),
# Preview...; the program runs under a 3 GB address-space limit; prints its RSS every 2 s and what window or box comes up
B=${1:?bin}; R=${2:-1}; F=${OUTSIDE:-/tmp/fathomlog-outside}/print4/fresh; rm -rf $F; mkdir -p $F/{home,config,data,cache,state,irda,runtime}; chmod 700 $F/runtime $F/irda
export HOME=$F/home XDG_CONFIG_HOME=$F/config XDG_DATA_HOME=$F/data XDG_CACHE_HOME=$F/cache XDG_STATE_HOME=$F/state XDG_RUNTIME_DIR=$F/runtime FATHOMLOG_IRDA_DIR=$F/irda DISPLAY=:${DNUM:=52}
(ulimit -v 3000000; setsid $B/Fathomlog -rms > $F/fl.log 2>&1 & echo $! > $F/fl.pid)
M=$(timeout 30 xdotool search --sync --onlyvisible --name ' - Fathomlog'|head -1); sleep 2; xdotool windowactivate --sync $M; xdotool key alt+l; sleep 0.4; xdotool key p
PD=$(timeout 20 xdotool search --sync --onlyvisible --name '^Print$'|head -1); sleep 0.7; eval $(xdotool getwindowgeometry --shell $PD)
xdotool mousemove $((X+623)) $((Y+30)) click 1; SU=$(timeout 10 xdotool search --sync --onlyvisible --name '^Page Setup$'|head -1); sleep 0.8
eval $(xdotool getwindowgeometry --shell $SU); echo "page setup at $X,$Y"
xdotool mousemove $((X+217)) $((Y+58)) click 1; sleep 0.8; xdotool type --delay 30 "A10"; xdotool key Return; sleep 0.4
${XSESSION:-xsession} shot $DNUM $F/setup.png; xdotool key Return; sleep 0.8; grep -E "^(PaperSize|FormName)" $F/config/Fathomlog/Fathomlog.ini
PD=$(xdotool search --onlyvisible --name '^Print$'|head -1); xdotool windowactivate --sync $PD; eval $(xdotool getwindowgeometry --shell $PD)
xdotool mousemove $((X+383)) $((Y+121)) click 1; sleep 0.5; xdotool key Home; for k in $(seq $R); do xdotool key Down; done; xdotool key Return; sleep 0.3
xdotool mousemove $((X+583)) $((Y+207)) click 1
for i in $(seq 30); do sleep 2; r=$(ps -o rss= -p $(cat $F/fl.pid) 2>/dev/null); echo "t=$((i*2))s rss=${r:-gone}KB"; [ -z "$r" ] && break
  w=$(xdotool search --onlyvisible --name '^Fathomlog$|Print Preview' 2>/dev/null | head -1); [ -n "$w" ] && { echo "window: $(xdotool getwindowname $w)"; ${XSESSION:-xsession} shot $DNUM $F/end.png; break; }; done
