#!/usr/bin/env bash
# repro.sh BIN : re-runs three findings against a running Fathomlog on :35 (see lib.sh/env.sh);
# the settings window must open at 1016 px wide (as it does after a first model-17 read).
set -u
BIN=${1:?bin folder}
. ${OUTSIDE:-/tmp/fathomlog-outside}/settings/lib.sh
sim() { "$BIN/dcsim" --model "$1" "${@:2}" > $W/logs/r$1.out 2>&1 & SP=$!; sleep 4.5; }
done_() { c 964 695; sleep 1; xdotool key alt+n 2>/dev/null; kill $SP; wait $SP 2>/dev/null; sleep 1; }
# 1: model 24 shows "push on/ push off" and writes Backlight 255
rm -f $W/logs/r24.log; sim 24 --log $W/logs/r24.log; opensettings; waitidle
c 643 51; c 753 51; sleep 0.3; c 352 180; sleep 0.3; L=$(wc -l < $W/logs/r24.log); c 507 21; waitidle
echo "model 24 writes:"; $W/writes.py $W/logs/r24.log $L; done_
# 2: model 18 depth / dive-time warning boxes disabled
sim 18; opensettings; waitidle; c 523 52; sshot repro-m18-warnings; echo "see shots/repro-m18-warnings.png"
# 3: alarm time typed 07:30 is stored as 12:30 (750)
rm -f $W/logs/r18.log; done_; sim 18 --log $W/logs/r18.log; opensettings; waitidle; c 643 52
c 655 131; sleep 0.3; c 880 131; k ctrl+a; t "07:30"; k Tab; L=$(wc -l < $W/logs/r18.log); c 87 21; waitidle
echo "model 18 writes (FF 51 = alarm minutes, 450 meant):"; $W/writes.py $W/logs/r18.log $L; done_
