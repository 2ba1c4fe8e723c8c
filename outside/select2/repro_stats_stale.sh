#!/bin/bash
# repro_stats_stale.sh BINDIR : the Statistic window, left open, keeps its figures after Dives > Delete and after the dive editor's OK
# (it does refresh after Logbook > Import and Options > Units). Compares its screenshot with logstats.
B=${1:-/work/outside/bin}; W=${OUTSIDE:-/tmp/fathomlog-outside}/select2; cd $W; source lib.sh
cp m.flb s.flb
(ulimit -v 4000000; $B/Fathomlog $W/s.flb >/dev/null 2>&1 & echo $! > s.pid)
M=$(xdotool search --sync --onlyvisible --name "s.flb - Fathomlog"|head -1); sleep 1.5; xdotool windowactivate --sync $M
xdotool mousemove 590 192 click 1; xdotool search --sync --onlyvisible --name "^Statistic$" >/dev/null; sleep 1
/work/shared/tools/xsession shot 68 shots/ss1.png
xdotool mousemove 334 729 click 1; sleep 0.5; xdotool mousemove 484 192 click 1          # current dive 16, Delete
xdotool search --sync --onlyvisible --name "^Fathomlog$" >/dev/null; sleep 0.5; xdotool key alt+y; sleep 1.5
/work/shared/tools/xsession shot 68 shots/ss2.png
echo "logbook now: $(./q.sh s.flb 'select count(*) from Dives;' | tail -1) dives; logstats All: $($B/logstats s.flb | python3 -c 'import json,sys; print(json.load(sys.stdin)["Logbook"][0])')"
convert shots/ss2.png -crop 620x40+500+325 +repage shots/ss2-all.png; echo "window's All row: shots/ss2-all.png (still 16 dives, 56:44, 967.6 m)"
S=$(xdotool search --onlyvisible --name "^Statistic$"|head -1); clk $S 583 443; sleep 0.5
xdotool windowactivate --sync $M; xdotool key alt+F4; P=$(cat s.pid); for i in $(seq 50); do kill -0 $P 2>/dev/null || break; sleep 0.2; done; kill -0 $P 2>/dev/null && kill $P
