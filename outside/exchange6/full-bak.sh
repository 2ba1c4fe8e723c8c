#!/bin/bash
# full-bak.sh BINDIR : CE export of 16 dives into an existing 8-entry archive on a full tmpfs (p/full, root only),
# (a) plain, (b) with NAME.bak an existing non-empty folder: what is left of the archive, what is told
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
F=p/full; mountpoint -q $F || mount -t tmpfs -o size=600k tmpfs $F
for c in a b; do rm -rf $F/*; cp p/eight.asd $F/x$c.asd
  [ $c = b ] && { mkdir $F/x$c.bak; echo keep > $F/x$c.bak/f; }
  dd if=/dev/zero of=$F/fill bs=4096 2>/dev/null; truncate -s -4096 $F/fill; sync; df -k $F | tail -1
  gstart $W/p/dl.flb; gselall; gexp 1 $W/$F/x$c.asd; gbox 60 full-$c.png; gbox 3 full-$c-2.png; gbox 3 full-$c-3.png; gstop
  echo "case $c:"; ls -la $F; for f in $F/x$c.asd $F/x$c.bak; do [ -f $f ] && { echo "$f:"; $B/asdlist $f 2>&1 | grep -c counter; }; done
done
