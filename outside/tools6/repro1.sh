#!/bin/bash
# repro1.sh BIN : mkbigbook (or mkwidebook) replaces a logbook the program has open (idle), status 0;
# the program keeps listing the old dives and refuses Insert with "the file is read-only, or its folder may not be written"
B=${1:-/work/outside/bin}; cd /work/outside/p9-tools; . ./env.sh; B=${1:-$B}; . ./gui.sh
TOOL=${TOOL:-mkbigbook}; mkdir -p r1; cp Demo.flb r1/src.flb; cp Demo.flb r1/open.flb
/usr/bin/python3 mkpalm.py r1/x.xml "5;1;2024;10;00;1;22.0;1800;MINE1" "6;1;2024;11;00;2;23.0;1800;MINE2"; $B/palmimport r1/open.flb r1/x.xml
gstop; gstart $W/r1/open.flb
if [ $TOOL = mkbigbook ]; then $B/mkbigbook r1/src.flb r1/open.flb 3; else $B/mkwidebook r1/src.flb r1/open.flb; fi; echo "$TOOL status $?"
echo "on disk now: $(sq r1/open.flb 'select count(*) from Dives; select count(*) from Dives where Remarks like "MINE%";' | tr '\n' ' ') (dives, MINE dives)"
ls -l /proc/$(cat $W/fl.pid)/fd | grep -o 'open.flb.*'
gmain; xdotool mousemove 449 192 click 1; sleep 2; /work/shared/tools/xsession shot $DNUM $W/r1/after-insert.png; gmsg 5
echo "on disk after Insert: $(sq r1/open.flb 'select count(*) from Dives;')"
gstop
