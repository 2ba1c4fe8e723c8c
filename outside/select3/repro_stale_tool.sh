#!/bin/bash
# repro_stale_tool.sh BINDIR : Select > Max Depth 0..1969 ft (or m) > Apply (all 15 dives with a depth); then the tool palmimport
# (another writer) adds a dive; Apply again with the same criteria. Meant: 16 dives as divesel.
B=${1:-/work/outside/bin}; W=/work/outside/p9-select; cd $W; source lib.sh
cp m.flb pj.flb
(ulimit -v 4000000; setsid $B/Fathomlog $W/pj.flb >$W/fl.out 2>&1 & echo $! > $W/fl.pid)
M=$(xdotool search --sync --onlyvisible --name "pj.flb - Fathomlog"|head -1); sleep 1.5; xdotool windowactivate --sync $M
xdotool mousemove 556 192 click 1; for i in $(seq 30); do s=$(S); [ -n "$s" ] && break; sleep 0.2; done
xdotool windowmove $s 0 540; sleep 0.5; clk $s 48 23
clk $s 235 140; key ctrl+a; typ 0; clk $s 473 140; key ctrl+a; typ 1969; clk $s 507 321; sleep 1.5
xdotool windowmove $s 0 0; sleep 0.4; /work/shared/tools/xsession shot 86 shots/tool-1.png
$B/palmimport pj.flb /work/outside/p5-tools/w/rich.xml
echo '{"Max Depth":{"From":"0","To":"1969"},"Length unit":"ft"}' > c9.json
echo "divesel: $($B/divesel pj.flb c9.json | tr '\n' ' ')"
xdotool windowmove $s 0 540; sleep 0.4; xdotool windowactivate --sync $s; clk $s 507 321; sleep 1.5
xdotool windowmove $s 0 0; sleep 0.4; /work/shared/tools/xsession shot 86 shots/tool-2.png; echo "see shots/tool-1.png, shots/tool-2.png (status bar: N dive(s) selected)"
