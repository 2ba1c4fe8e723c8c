#!/bin/bash
# repro_number_auto.sh BINDIR : ticking Number without picking (the dialog selects first..last by itself) on an 8-dive logbook
# is remembered as a pick; on the next logbook (24 dives) a ticked Number then runs 1..8, not first..last.
B=${1:-/work/outside/bin}; W=${OUTSIDE:-/tmp/fathomlog-outside}/select2; cd $W; source lib.sh
S() { xdotool search --onlyvisible --name "^Select$" | head -1; }
cp m2.flb a8.flb; cp g3.flb a24.flb     # a8: 8 dives; a24: 24 dives numbered 1..24
sed -i 's/^FromNumber_Tag=.*/FromNumber_Tag=-1/; s/^ToNumber_Tag=.*/ToNumber_Tag=-1/' cfg/Fathomlog/Fathomlog.ini
(ulimit -v 4000000; $B/Fathomlog $W/a8.flb >/dev/null 2>&1 & echo $! > a.pid)
M=$(xdotool search --sync --onlyvisible --name "a8.flb - Fathomlog"|head -1); sleep 1.5; xdotool windowactivate --sync $M
xdotool mousemove 556 192 click 1; for i in $(seq 30); do s=$(S); [ -n "$s" ] && break; sleep 0.2; done
xdotool windowactivate --sync $s; clk $s 48 24; clk $s 29 55; shotw $s shots/na-1.png      # tick Number: 1 .. 8 chosen by the dialog
clk $s 604 321; sleep 0.5                                                                    # Close, no pick made
xdotool windowactivate --sync $M; xdotool key alt+l; sleep 0.4; xdotool key o; xdotool search --sync --onlyvisible --name "^Open$" >/dev/null; sleep 0.5
typ "$W/a24.flb"; key Return; M=$(xdotool search --sync --onlyvisible --name "a24.flb - Fathomlog"|head -1); sleep 1.5; xdotool windowactivate --sync $M
xdotool mousemove 556 192 click 1; for i in $(seq 30); do s=$(S); [ -n "$s" ] && break; sleep 0.2; done
xdotool windowactivate --sync $s; clk $s 48 24; clk $s 29 55; clk $s 518 321; sleep 1.2
shotw $s shots/na-2.png; /work/shared/tools/xsession shot 68 shots/na-3.png; convert shots/na-3.png -crop 400x30+280+822 +repage shots/na-status.png
echo "divesel Number {} (first..last): $($B/divesel a24.flb <(true) 2>/dev/null | wc -l)" >/dev/null
echo '{"Number":{}}' > crit_num_all.json; echo "divesel {\"Number\":{}} on a24: $($B/divesel a24.flb crit_num_all.json | wc -l) dives; window: see shots/na-status.png and shots/na-2.png"
clk $s 604 321; sleep 0.5; xdotool windowactivate --sync $M; xdotool key alt+F4; P=$(cat a.pid); for i in $(seq 50); do kill -0 $P 2>/dev/null || break; sleep 0.2; done; kill -0 $P 2>/dev/null && kill $P
