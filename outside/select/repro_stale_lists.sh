#!/bin/bash
# repro_stale_lists.sh BINDIR : Select dialog keeps the old logbook's check lists after Logbook > Open; Apply maps them onto the new one.
B=${1:-${BIN:-build/debug/bin}}; W=${OUTSIDE:-/tmp/fathomlog-outside}/select; cd $W; source lib.sh
${XSESSION:-/work/shared/tools/xsession} start 31 >/dev/null
cp "home/Documents/My Logbooks/Demo.flb" rA.flb; cp rA.flb rB.flb
./q.sh rB.flb "UPDATE Type SET Text='tmp' WHERE Idx=2; UPDATE Type SET Text='Fresh water' WHERE Idx=3; UPDATE Type SET Text='Nitrox' WHERE Idx=2;" >/dev/null
echo '{"Type":["Nitrox"]}' > /tmp/rn.json; echo "divesel rB Nitrox: $($B/divesel rB.flb /tmp/rn.json | tr '\n' ' ')"
$B/Fathomlog $W/rA.flb >/dev/null 2>&1 & P=$!
M=$(xdotool search --sync --onlyvisible --name "rA.flb"|head -1); sleep 1.5; xdotool windowactivate --sync $M
xdotool mousemove 556 192 click 1; sleep 1.5; s=$(S); clk $s 478 24; sleep 0.4
clk $s 33 107   # check the third item, "Nitrox" in rA
xdotool windowactivate --sync $M; key alt+l; sleep 0.4; key o; sleep 1.5
O=$(xdotool search --onlyvisible --name "^Open$"|head -1); xdotool windowactivate --sync $O; typ "$W/rB.flb"; key Return
xdotool search --sync --onlyvisible --name "rB.flb" >/dev/null; sleep 1.5
s=$(S); clk $s 518 321; sleep 1.5; shotw $s shots/repro-stale-dialog.png
${XSESSION:-/work/shared/tools/xsession} shot 31 shots/repro-stale-full.png
echo "see shots/repro-stale-*.png: dialog still shows rA's list with Nitrox checked; the list selects rB's 'Fresh water' dives (7 5 2 1)"
s=$(S); clk $s 604 321; sleep 0.5; M=$(xdotool search --onlyvisible --name "rB.flb"|head -1); xdotool windowactivate --sync $M; key alt+F4; sleep 2
kill -0 $P 2>/dev/null && kill $P; ${XSESSION:-/work/shared/tools/xsession} stop 31
