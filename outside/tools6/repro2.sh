#!/bin/bash
# repro2.sh BIN : with the program's dive editor open on L.flb (the logbook locked: palmimport and mkbigbook refuse it),
# each output-writing tool is given L.flb as its output. Meant: refused as locked (or at least not a logbook replaced); happened: see.
B=${1:-/work/outside/bin}; cd /work/outside/p9-tools; . ./env.sh; B=${1:-$B}; . ./gui.sh; mkdir -p r3
run(){ local name=$1; shift; cp Demo.flb r3/L.flb; gstop; gstart $W/r3/L.flb; gmain; xdotool key alt+d; sleep 0.6; xdotool mousemove 397 245 click 1
  xdotool search --sync --onlyvisible --name "^Edit" >/dev/null; sleep 0.5
  $B/palmimport r3/L.flb r3/none.xml >/dev/null 2>r3/pi.err; local lock=$(grep -c "locked" r3/pi.err)
  local o; o=$("$@" 2>&1); local rc=$?
  printf '%-10s status %s  (palmimport refused as locked: %s) L.flb now: %s | %s\n' "$name" $rc $lock "$(file -b r3/L.flb | cut -c1-30)" "$(echo $o | cut -c1-120)"
  gstop; }
/usr/bin/python3 mkpalm.py r3/none.xml "5;1;2024;10;00;1;22.0;1800;X"
C="--clock 2026-03-14T12:00:00 --zone 0 --install-id 123456789012"
run dl7export $B/dl7export --level 1 $C Demo.flb r3/L.flb 1
run printpdf $B/printpdf Demo.flb --report logbook r3/L.flb
run xlsxexport $B/xlsxexport Demo.flb r3/L.flb 1
run chartpng $B/chartpng r3/L.flb
run lcdpng $B/lcdpng r3/L.flb
run lzfile $B/lzfile -c Demo.flb r3/L.flb
run svgpng $B/svgpng /work/outside/bin/guide/$(ls /work/outside/bin/guide | grep -m1 svg) 64 r3/L.flb
run mksplash $B/mksplash r3/L.flb
run mkbigbook $B/mkbigbook Demo.flb r3/L.flb 3
