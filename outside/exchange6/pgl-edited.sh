#!/bin/bash
# pgl-edited.sh BINDIR : a Pelagrin logbook imported, one dive's maximum depth (and another's remark) edited, the same file imported again
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/pge; rm -rf $R; mkdir -p $R; cp p/tmpl.flb $R/s.flb
gstart $W/$R/s.flb; gimp 1 $W/p/pg1.pgl; gbox 60 pge-1.png; gbox 2 pge-1b.png; gstop
q $R/s.flb "update Dives set MaxDepth=21.0 where DiveNumber=1; update Dives set Remarks='edited' where DiveNumber=2;" >/dev/null
gstart $W/$R/s.flb; gimp 1 $W/p/pg1.pgl; gbox 60 pge-2.png; gbox 3 pge-2b.png; gbox 3 pge-2c.png; gstop
q $R/s.flb "select DiveNumber, MaxDepth, DiveTime*1440, DiveTimeCounter, Remarks from Dives;"
