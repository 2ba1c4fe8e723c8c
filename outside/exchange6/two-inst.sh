#!/bin/bash
# two-inst.sh BINDIR : instance B has t.flb open; instance A exports its 16 dives into t.flb; then B's window, B imports / renumbers
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/ti; rm -rf $R; mkdir -p $R; cp p/dl.flb $R/t.flb; q $R/t.flb "delete from Dives where DiveComputerType in (16,20,24,28);" >/dev/null
cp p/dl.flb $R/a.flb
setsid $B/Fathomlog -rms $W/$R/t.flb > $W/flB.out 2> $W/flB.err & echo $! > $W/flB.pid
xdotool search --sync --name "t.flb - Fathomlog" >/dev/null; sleep 2
gstart $W/$R/a.flb; xdotool search --sync --name "a.flb - Fathomlog" >/dev/null; sleep 1.5; gmain(){ WID=$(xdotool search --name "a.flb - Fathomlog" | head -1); xdotool windowactivate --sync $WID; }; gselall; gexp 0 $W/$R/t.flb; gbox 60 ti-1.png; gbox 3 ti-2.png; gbox 3 ti-3.png
q $R/t.flb "select count(*) from Dives;"
gstop
TB=$(xdotool search --name "t.flb - Fathomlog" | head -1); xdotool windowactivate --sync $TB; sleep 1; shot $R/b1.png
