#!/bin/bash
# renum-stale.sh BINDIR : current dive 16; a Palm import adds a dive earlier than all (renumbered by date): dive window number vs table
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/rs2; rm -rf $R; mkdir -p $R; cp p/dl.flb $R/s.flb
python3 mkpalm.py $R/e.xml "1;6;2001;10;00;1;20.0;1200;earliest"
gstart $W/$R/s.flb; shot $R/0.png; gimp 3 $W/$R/e.xml; gbox 60 rs2-1.png; gbox 2 rs2-2.png; sleep 1; shot $R/1.png; gstop
q $R/s.flb "select DiveNumber, Date, Remarks from Dives order by DiveNumber limit 2; select max(DiveNumber) from Dives;"
for f in 0 1; do convert $R/$f.png -crop 1000x30+280+235 $R/$f-h.png; convert $R/$f.png -crop 1000x60+280+710 $R/$f-t.png; convert $R/$f-h.png $R/$f-t.png -append $R/$f-a.png; done
convert $R/0-a.png $R/1-a.png -append $R/all.png
