#!/bin/bash
# repro-pgl-long.sh BINDIR : a Pelagrin dive whose profile holds 663 points (N > 660) is imported through the window
# without any profile, with "1 new dives inserted." and no word. Display :82.
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/rl; rm -rf $R; mkdir -p $R; cp p/tmpl.flb $R/s.flb
python3 - <<'P'
import sys; sys.path.insert(0,'/work/outside/p9-exchange')
from mkpgl import dive, book, day
from mkpgl2 import prof, shape
P=prof(shape(15.0,663)); print('profile bytes', len(P))
open('/work/outside/p9-exchange/p/rl/long.pgl','wb').write(book([dive(day(2005,6,3),600,'Elba','Long',1,1000,1,2250,4,1200,1500,221,1800,15000,4|128,1,'','','long',0,4,0,0,0,P)]))
P
$B/oldlist $R/long.pgl; $B/oldlist $R/long.pgl 0 | tail -2
gstop; gstart $W/$R/s.flb; gimp 1 $W/$R/long.pgl; gbox 30 rl-1.png; gbox 3 rl-2.png; gstop
q $R/s.flb "select DiveNumber, DiveTime*1440, MaxDepth, length(Profile) from Dives;"
