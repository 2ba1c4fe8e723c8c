#!/bin/bash
# exch.sh BINDIR : items 15 (import under a lock) and 16 (CE export of a marker at a negative time) on :46
B=${1:-${BIN:-build/debug/bin}}; cd ${OUTSIDE:-/tmp/fathomlog-outside}/recheck/x; . ./env.sh; B=${1:-$B}; . ./gui.sh
mkdir -p home cfg data cache run state; chmod 700 run
$B/mklogbook data/schema.sql p/tmpl.flb >/dev/null 2>&1; QT_QPA_PLATFORM=offscreen $B/mkdemo p/tmpl.flb p/demo.flb $B >/dev/null
echo "== 16 CE export, dive 8 with a marker at -1.0 min and one at 5.0, immersion 14:52:40"
cp p/demo.flb p/m.flb; rm -f p/mexp.asd
q p/m.flb "insert into Marker values(8,1,'NEGMARK',0,-1.0,5.0,-1.0,5.0); insert into Marker values(8,2,'POSMARK',0,5.0,5.0,5.0,5.0); update Dives set Immersion=(14*3600+52*60+40)/86400.0 where Idx=8;" >/dev/null
gstart $W/p/m.flb; gmain; xdotool mousemove 500 729 click 1; sleep 0.3; xdotool mousemove 500 783 click --clearmodifiers 1; sleep 0.2; xdotool keydown ctrl; xdotool mousemove 500 729 click 1; xdotool keyup ctrl; sleep 0.3
gexp 1 $W/p/mexp.asd; gbox 30 ce1.png; gbox 5 ce2.png; gbox 3 ce3.png; gstop
ls -la p/mexp.asd; $B/asdlist p/mexp.asd | head -30; $B/asdlist --json p/mexp.asd | grep -i -E "mark|14:5|time" | head -20
echo "== 15 import under a lock"
cp p/demo.flb p/lk.flb; gstart $W/p/lk.flb
(printf "PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\nBEGIN EXCLUSIVE;\nselect 1;\n"; sleep 25; printf "COMMIT;\n") | sqlcipher p/lk.flb >/dev/null 2>&1 &
sleep 1; gimp 0 $W/p/demo.flb; gbox 30 lk1.png; gbox 5 lk2.png; gbox 3 lk3.png
kill -0 $(cat fl.pid) 2>/dev/null && echo "program still running" || echo "PROGRAM ENDED"
shot lk-after.png; gstop; wait
