#!/bin/bash
# repro_stale_apply.sh BINDIR : Select > Number 5..8 > Apply (4 dives), Statistic open; another writer (sqlcipher here) deletes
# dive 7; Apply again. Meant: the list read again (3 dives: 8 6 5, as divesel), the Statistic as logstats.
B=${1:-/work/outside/bin}; W=/work/outside/p9-select; cd $W; source lib.sh
cp m.flb s.flb
(ulimit -v 4000000; setsid $B/Fathomlog $W/s.flb >$W/fl.out 2>&1 & echo $! > $W/fl.pid)
M=$(xdotool search --sync --onlyvisible --name "s.flb - Fathomlog"|head -1); sleep 1.5; xdotool windowactivate --sync $M
xdotool mousemove 556 192 click 1; for i in $(seq 30); do s=$(S); [ -n "$s" ] && break; sleep 0.2; done
xdotool windowmove $s 0 540; sleep 0.5; clk $s 48 23
clk $s 235 56; sleep 0.4; xdotool key Home; for i in 1 2 3 4; do xdotool key Down; done; xdotool key Return; sleep 0.3
clk $s 473 56; sleep 0.4; xdotool key Home; for i in $(seq 7); do xdotool key Down; done; xdotool key Return; sleep 0.3
clk $s 507 321; sleep 1.5
xdotool mousemove 590 192 click 1; xdotool search --sync --onlyvisible --name "^Statistic$" >/dev/null; sleep 1; xdotool windowmove $(ST) 965 530; sleep 0.5
/work/shared/tools/xsession shot 86 shots/stale-1.png
./q.sh s.flb "DELETE FROM Dives WHERE DiveNumber=7;"
echo "logbook now: $(./q.sh s.flb 'select group_concat(DiveNumber||":"||ifnull(MaxDepth,"-")," ") from Dives where DiveNumber between 5 and 8;' | tail -1)"
echo '{"Number":{"From":5,"To":8}}' > c6.json; echo "divesel: $($B/divesel s.flb c6.json | tr '\n' ' ')"
echo "logstats All: $($B/logstats s.flb --selection c6.json | python3 -c 'import json,sys; print(json.load(sys.stdin)["Logbook"][0])')"
s=$(S); xdotool windowactivate --sync $s; clk $s 507 321; sleep 1.5
/work/shared/tools/xsession shot 86 shots/stale-2.png; echo "see shots/stale-1.png (before) and shots/stale-2.png (after the second Apply)"
