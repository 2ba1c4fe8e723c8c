#!/bin/bash
# repro.sh BINDIR : second-pass editor findings (O2 fraction below 1 accepted and shown "---";
# Renumber start number 0 / negative silently replaced by 1). Display :38, fresh folder r/.
B=${1:-${BIN:-build/debug/bin}}; W=${OUTSIDE:-/tmp/fathomlog-outside}/editor2/r; rm -rf $W; mkdir -p $W/{home,cfg,data,cache,run,state}; chmod 700 $W/run
export HOME=$W/home XDG_CONFIG_HOME=$W/cfg XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/run XDG_STATE_HOME=$W/state DISPLAY=:38
DB="$HOME/Documents/My Logbooks/Demo.flb"
q(){ printf "PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\n%s\n" "$1" | sqlcipher "$DB" | grep -v '^ok$'; }
$B/Fathomlog -rms >/dev/null 2>&1 & P=$!
M=$(xdotool search --sync --name "Demo.flb - Fathomlog" | head -1); sleep 2
xdotool windowactivate --sync $M; xdotool key alt+d; sleep 0.5; xdotool key Down Return; sleep 2        # Dives > Insert
xdotool key alt+d; sleep 0.5; xdotool key Down Down Down Return                                       # Dives > Edit
E=$(xdotool search --sync --name "^Edit dive" | head -1); sleep 1
eval $(xdotool getwindowgeometry --shell $E); OX=$((X-5)); OY=$((Y-28))
c(){ xdotool mousemove $(( $1+OX )) $(( $2+OY )) click 1; sleep 0.4; }
c 367 32; sleep 0.8                                                   # Gas/Tank page
c 228 310; xdotool key ctrl+a; xdotool type "0.32"; xdotool key Tab; sleep 0.5
import -window root $W/o2.png
c 626 583; sleep 1.5                                                  # OK
echo "O2Fraction stored (typed 0.32):"; q "select O2Fraction from Dives where Idx=(select max(Idx) from Dives);"
for n in 0 -5 5; do
  xdotool windowactivate --sync $M; xdotool key alt+l; sleep 0.5; xdotool key m
  xdotool search --sync --name "Renumber Logbook" >/dev/null; sleep 0.5
  xdotool key ctrl+a; xdotool type -- "$n"; xdotool key Return; sleep 1.5
  echo "Renumber $n -> $(q 'select group_concat(DiveNumber) from (select DiveNumber from Dives order by Date, Immersion);' | tail -1)  dialogs open: $(xdotool search --name 'Renumber Logbook|^Fathomlog$' | wc -l)"
done
kill $P
