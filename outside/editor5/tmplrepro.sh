#!/bin/bash
# tmplrepro.sh BINDIR : Dives > Dive Template left open, Dives > Insert from the main window, then the template dialog's OK
B=${1:-/work/outside/bin}; W=${OUTSIDE:-/tmp/fathomlog-outside}/editor5/r-tr
D=$(cd "$(dirname "$0")" && pwd); . $D/env.sh; fresh; start; . $D/env.sh
T0(){ timeout 10 "$@"; }
xdotool windowactivate --sync $M; xdotool key alt+d; sleep 0.5; xdotool key m; T=$(timeout 10 xdotool search --sync --name "^Dive Template" | head -1); sleep 0.8
echo "1 template dialog open: $T"
xdotool windowactivate $M; sleep 0.5; xdotool key alt+d; sleep 0.6; xdotool key Down Return; sleep 2
T0 import -window root $W/shots/after-insert.png; echo "2 after Insert: box: $(msgtext i) dialog shown: $(xdotool search --name '^Dive Template' | wc -l)"
echo "  dives in file: $(q 'select count(*) from Dives;')  template: $(q 'select Template from Fathomlog;')"
T=$(xdotool search --name "^Dive Template" | head -1); [ -n "$T" ] && { xdotool windowactivate $T; sleep 0.4; xdotool key Return; sleep 1.5; echo "3 template OK (Return): box: $(msgtext o)"; }
echo "  dives in file: $(q 'select count(*) from Dives;')  template: $(q 'select Template from Fathomlog;')"
T0 import -window root $W/shots/end.png; stopfl
echo "4 after exit: dives in file: $(q 'select count(*) from Dives;')  template: $(q 'select Template from Fathomlog;')"
