#!/bin/bash
# tabthru.sh BINDIR : a hand-entered dive with exact values; units switched to imperial; the editor
# opened and every field of the Logbook page left by Tab without typing; OK; the row compared ($OUTSIDE/editor4/r-tab)
B=${1:-${BIN:-build/debug/bin}}; W=${OUTSIDE:-/tmp/fathomlog-outside}/editor5/r-tab
. $(dirname "$0")/env.sh; fresh; start; . $(dirname "$0")/env.sh
for t in 1 2 3; do xdotool windowactivate --sync $M; xdotool key alt+d; sleep 0.6; xdotool key Down Return; sleep 1.5; [ "$(q 'select count(*) from Dives where Idx=9;')" = 1 ] && break; xdotool key Escape; done   # Insert: Idx 9
echo "inserted: $(q 'select count(*) from Dives where Idx=9;')"
edit; fld 233 69 "2 Jul 2025"; fld 233 97 "08:07"; fld 233 125 "1:07"; fld 233 181 "37"; fld 233 237 "18.44"; fld 233 265 "22.3"; fld 233 293 "21.7"
fld 615 153 "31.7"; c 372 37; sleep 0.4; fld 270 192 "203.3"; fld 598 192 "61.9"; c 632 588; sleep 1.5; echo "setup box: $(msgtext s)"
q ".mode line
select * from Dives where Idx=9;" > $W/before.txt
# imperial: ft, psi, F
xdotool windowactivate --sync $M; xdotool key alt+o; sleep 0.5; xdotool key Return; timeout 10 xdotool search --sync --name "^Set Units" >/dev/null; sleep 0.5
for p in "666 452" "748 452" "834 452"; do xdotool mousemove $p click 1; sleep 0.2; done; xdotool mousemove 825 584 click 1; sleep 1.5
edit; echo "editor: $(xdotool getwindowname $E)"; c 58 37; es logbook-imperial
c 233 69; for i in $(seq 22); do xdotool key Tab; sleep 0.15; done; sleep 0.3; echo "box: $(msgtext t1)"
c 372 37; sleep 0.4; es gas-imperial; c 270 192; xdotool key Tab Tab; sleep 0.3
c 289 37; sleep 0.4; es cond-imperial; c 632 588; sleep 1.5; echo "OK box: $(msgtext t2)"
q ".mode line
select * from Dives where Idx=9;" > $W/after.txt
diff $W/before.txt $W/after.txt && echo "row unchanged"
stopfl
