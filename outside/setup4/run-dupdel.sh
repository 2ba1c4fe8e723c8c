#!/bin/bash
# run-dupdel.sh BIN : two user pictures with one name ("A"); deleting the first with a device that does not
# report ready after the delete: the retry re-reads the directory, finds "A" at the same index (the other copy)
# and deletes it too. Device ends with neither; the tool lists one "A", no message.
# needs: $XSESSION start 56 (display DNUM); ~/Pictures/cur reachable; home/imgs2/A.bmp
BIN=${1:-${BIN:-build/debug/bin}}; cd /work/outside/p9-setup; . ./env.sh
DC=${DC:---never-ready}; ./start.sh $BIN dd$2 3003 $DC
for n in A A; do ./imp.sh home/imgs2/$n.bmp; ./up.sh dd$2 2>/dev/null | head -1; done
grep "^file 4" logs/dd$2.dump | tr '\n' ' '; echo
xdotool mousemove 690 300 click 4; sleep 0.3; xdotool mousemove 690 310 click 1; sleep 0.5   # the first "A"
xdotool mousemove 874 506 click 1; sleep 1; xdotool key alt+y                                 # Delete, Yes
for i in $(seq 120); do sleep 2; [ "$(grep -c '^FF D0' logs/dd$2.log)" -ge 2 ] && break; done; sleep 20
grep '^FF D0' logs/dd$2.log; grep "^file 4" logs/dd$2.dump | tr '\n' ' '; echo
./shot.sh dd 1000x620+0+0; echo "see shots/dd.png: the tool still lists one A"
