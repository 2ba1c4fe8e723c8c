#!/usr/bin/env bash
# cycle.sh BIN MODEL... : open the settings window against each model, take shots of every page
. ${OUTSIDE:-/tmp/fathomlog-outside}/settings/lib.sh
for m in "${@:2}"; do
  $1/dcsim --model $m --log $W/logs/c$m.log --dump $W/logs/c$m.dump > $W/logs/c$m.out 2>&1 & sp=$!
  sleep 4.5; opensettings; waitidle
  sshot cyc$m-0
  # tabs are laid along y=52 (17-19) or 51; click through by Ctrl+Tab
  for p in 1 2 3 4 5 6; do c 964 600 >/dev/null 2>&1; xdotool windowactivate --sync $(SW); xdotool key ctrl+Tab; sleep 0.4; sshot cyc$m-$p; done
  c 964 695 2>/dev/null
  sleep 0.5; xdotool key Escape; sleep 0.5
  kill $sp; wait $sp 2>/dev/null; sleep 1
done
