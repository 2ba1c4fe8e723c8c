#!/bin/bash
# repro_import_lists.sh BINDIR : with the Select dialog open, Logbook > Import adds 8 dives (and buddy "Zed");
# the dialog's Number lists still end at the old last number and the Buddies list lacks Zed; Number first..last then selects 16 of 24.
B=${1:-/work/outside/bin}; W=${OUTSIDE:-/tmp/fathomlog-outside}/select2; cd $W; source lib.sh
S() { xdotool search --onlyvisible --name "^Select$" | head -1; }
cp m.flb i.flb   # n.flb: base.flb with dates +400 days, new DiveTimeCounter, buddy Zed (see notes.txt)
(ulimit -v 4000000; $B/Fathomlog $W/i.flb >/dev/null 2>&1 & echo $! > i.pid)
M=$(xdotool search --sync --onlyvisible --name "i.flb - Fathomlog"|head -1); sleep 1.5; xdotool windowactivate --sync $M
xdotool mousemove 556 192 click 1; for i in $(seq 30); do s=$(S); [ -n "$s" ] && break; sleep 0.2; done
xdotool windowactivate --sync $M; xdotool key alt+l; sleep 0.4; xdotool key i; xdotool search --sync --onlyvisible --name "^Import$" >/dev/null; sleep 0.5
typ "$W/n.flb"; key Return; for i in $(seq 50); do xdotool search --onlyvisible --name "^Fathomlog$" >/dev/null && break; sleep 0.2; done; sleep 0.5; key Return; sleep 1
echo "logbook: $(./q.sh i.flb 'select count(*)||" dives, numbers "||min(DiveNumber)||".."||max(DiveNumber) from Dives;' | tail -1)"
s=$(S); xdotool windowactivate --sync $s; clk $s 48 24; clk $s 480 55; sleep 0.5; /work/shared/tools/xsession shot 68 shots/il-numbers.png; key Escape
clk $s 193 24; shotw $s shots/il-buddies.png
echo "see shots/il-numbers.png (To list ends at 16) and shots/il-buddies.png (no Zed)"
clk $s 604 321; sleep 0.5; xdotool windowactivate --sync $M; xdotool key alt+F4; P=$(cat i.pid); for i in $(seq 50); do kill -0 $P 2>/dev/null || break; sleep 0.2; done; kill -0 $P 2>/dev/null && kill $P
