#!/bin/bash
# repro-close-restore.sh BINDIR [table|dive]: fresh settings, demo logbook (first start, tiled layout);
# close the Dive Table (or the dive window) by its close box, then Window > Restore All, then click
# the dive table's row 2 (or, for "table", double click an empty part of the chart first).
# Shots: cr-<which>-1 after the close, cr-<which>-2 after Restore All, cr-<which>-3 after the row click.
B=${1:-${BIN:-build/debug/bin}}; WHICH=${2:-table}; W=${OUTSIDE:-/tmp/fathomlog-outside}/diveview2; T=$W/rt-$WHICH
[ -f $T/fl.pid ] && kill $(cat $T/fl.pid) 2>/dev/null; sleep 1; rm -rf $T; mkdir -p $T/home $T/cfg $T/data $T/run $T/state; chmod 700 $T/run
export HOME=$T/home XDG_CONFIG_HOME=$T/cfg XDG_DATA_HOME=$T/data XDG_CACHE_HOME=$T/data XDG_RUNTIME_DIR=$T/run XDG_STATE_HOME=$T/state DISPLAY=:${DNUM:=58}
shot(){ ${XSESSION:-xsession} shot $DNUM $W/shots/cr-$WHICH-$1.png; }
setsid $B/Fathomlog -rms > $T/fl.out 2>&1 & echo $! > $T/fl.pid
xdotool search --sync --onlyvisible --name 'Demo.flb - Fathomlog' >/dev/null; sleep 3
S=$(xdotool search --onlyvisible --name 'Demo.flb - Fathomlog' | head -1); eval $(xdotool getwindowgeometry --shell $S)
if [ $WHICH = table ]; then xdotool mousemove $((X+1007)) $((Y+520)) click 1; sleep 1; shot 1
  xdotool mousemove $((X+560)) $((Y+230)) click --repeat 2 --delay 60 1; sleep 1.5   # back to the table: double click on an empty part of the chart
else xdotool mousemove $((X+1007)) $((Y+57)) click 1; sleep 1; shot 1; fi
xdotool mousemove $((X+205)) $((Y-12)) click 1; sleep 0.7; xdotool mousemove $((X+239)) $((Y+97)) click 1; sleep 1.5; shot 2   # Window > Restore All
xdotool mousemove $((X+200)) $((Y+580)) click 1; sleep 1.5; shot 3    # row 2 of the table (first-start layout)
kill $(cat $T/fl.pid); sleep 2; kill -0 $(cat $T/fl.pid) 2>/dev/null && echo "still running"; exit 0
