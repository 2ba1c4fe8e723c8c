#!/bin/bash
# run-full2.sh BIN [lang|pic] : another writer fills the device's directory to 255 after the tool read its list; the tool's
# write then goes out (lang: one 256th language; pic: four copies 256..259 and "No progress ..."). needs xsession 85.
BIN=${1:-/work/outside/bin}; WHAT=${2:-pic}; cd /work/outside/p9-setup; . ./env.sh; BIN=${1:-$BIN}; ./stop.sh
if [ $WHAT = lang ]; then
  T=full; rm -f logs/$T.*; ./dc.sh $BIN $T --id 8530 >/dev/null; python3 fill.py 40 251 3 | tail -1
  ./zl.sh $BIN $T; python3 fill.py 40 1 3 | tail -1; WAIT=40 ./lw.sh $T $HOME/Documents/sv_old.bin >/dev/null 2>&1; sleep 3
  echo "languages on the device: $(grep -c '^file 3' logs/$T.dump)"; ./shot.sh full1 1000x620+0+0
else
  T=pfull; rm -f logs/$T.*; ./dc.sh $BIN $T --id 8531 >/dev/null; python3 fill.py 2592 252 4 | tail -1
  ./zs.sh $BIN $T >/dev/null; xdotool mousemove 951 188 click 1
  l=0;s=0; for i in $(seq 120); do sleep 1; n=$(wc -l < logs/$T.log); if [ $n = "$l" ]; then s=$((s+1)); [ $s -ge 4 ] && break; else s=0; l=$n; fi; done
  python3 fill.py 2592 1 4 | tail -1
  rm -f home/Pictures/cur/*; cp home/imgs/pat4.bmp home/Pictures/cur/
  xdotool mousemove 80 421 click --repeat 2 --delay 80 1; sleep 0.8; xdotool mousemove 217 212 click 1; sleep 0.5; xdotool key Home Return; sleep 0.7; xdotool mousemove 100 240 click 1; sleep 1.2
  xdotool mousemove 400 375 click 1; xdotool search --sync --onlyvisible --name "^Zenthra setup$" >/dev/null
  l=0;s=0; for i in $(seq 120); do sleep 1; n=$(wc -l < logs/$T.log); if [ $n = "$l" ]; then s=$((s+1)); [ $s -ge 6 ] && break; else s=0; l=$n; fi; done
  ./shot.sh pfull 1000x620+0+0; echo "pictures on the device: $(grep -c '^file 4' logs/$T.dump)"; grep '^file 4' logs/$T.dump | tail -4
fi
