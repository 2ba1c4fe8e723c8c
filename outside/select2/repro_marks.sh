#!/bin/bash
# repro_marks.sh BINDIR : Select > Apply marks the listed dives; Options > Units... OK (or a dive-list title click) clears the marks
# while the list stays filtered; Logbook > Export then writes only the current dive.
B=${1:-/work/outside/bin}; W=${OUTSIDE:-/tmp/fathomlog-outside}/select2; cd $W; source lib.sh
S() { xdotool search --onlyvisible --name "^Select$" | head -1; }
cp m.flb r.flb; rm -f rx.flb
(ulimit -v 4000000; $B/Fathomlog $W/r.flb >/dev/null 2>&1 & echo $! > r.pid)
M=$(xdotool search --sync --onlyvisible --name "r.flb - Fathomlog"|head -1); sleep 1.5; xdotool windowactivate --sync $M
xdotool mousemove 556 192 click 1; for i in $(seq 30); do s=$(S); [ -n "$s" ] && break; sleep 0.2; done
xdotool windowactivate --sync $s; clk $s 48 24; clk $s 29 84; clk $s 237 84; key ctrl+a; typ "2024-12-31"; clk $s 480 84; key ctrl+a; typ "2025-12-31"; clk $s 518 321; sleep 1
echo "divesel: $($B/divesel r.flb crit_date.json | wc -l) dives"
/work/shared/tools/xsession shot 68 shots/rm1.png
xdotool windowactivate --sync $M; xdotool key alt+o; sleep 0.4; xdotool key u; xdotool search --sync --onlyvisible --name "^Set Units$" >/dev/null; sleep 0.5; xdotool key Return; sleep 1.5
/work/shared/tools/xsession shot 68 shots/rm2.png
xdotool windowactivate --sync $M; xdotool key alt+l; sleep 0.4; xdotool key e; xdotool search --sync --onlyvisible --name "^Export$" >/dev/null; sleep 0.5; typ "$W/rx.flb"; key Return
for i in $(seq 50); do xdotool search --onlyvisible --name "^Fathomlog$" >/dev/null && break; sleep 0.2; done; sleep 0.5
/work/shared/tools/xsession shot 68 shots/rm3.png; key Return
echo "exported: $(./q.sh rx.flb 'select count(*) from Dives;' | tail -1) dives"
convert shots/rm1.png -crop 300x30+360+822 +repage /tmp/rm1.png; convert shots/rm2.png -crop 300x30+360+822 +repage /tmp/rm2.png; convert /tmp/rm1.png /tmp/rm2.png -append shots/rm-status.png
s=$(S); clk $s 604 321; sleep 0.5; xdotool windowactivate --sync $M; xdotool key alt+F4; P=$(cat r.pid); for i in $(seq 50); do kill -0 $P 2>/dev/null || break; sleep 0.2; done; kill -0 $P 2>/dev/null && kill $P
