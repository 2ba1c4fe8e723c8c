#!/bin/bash
# ce-coord.sh BINDIR : site coordinates through a CE export under coordinate format F and an import under format G (F,G in 0,1)
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/co; rm -rf $R; mkdir -p $R; cp p/dl.flb $R/s.flb
C="-33.8568 151.2153;0.0001 -0.0001;89.99999 -179.99999;45.5 0;0 12.25;-0.5 -0.5;12.999999 -7.999999;-60.01666666 100.50833333"
i=2; for c in $(echo "$C" | tr ' ;' ', '); do la=${c%,*}; lo=${c#*,}
  q $R/s.flb "insert into Site values($i,'CoSite$i',1,1,1,1,$la,$lo,null,null,null,null); update Dives set SiteIdx=$i where Idx=$((i-1));" >/dev/null; i=$((i+1)); done
setc(){ sed -i "s/^rgCoordinate_ItemIndex=.*//" cfg/Fathomlog/Fathomlog.ini; sed -i "/^\[SetUnits\]/a rgCoordinate_ItemIndex=$1" cfg/Fathomlog/Fathomlog.ini; }
for F in 0 1; do setc $F; gstart $W/$R/s.flb; gselall; gexp 1 $W/$R/e$F.asd; gbox 60 co-e$F.png; gstop
  python3 -c "
import sys; sys.path.insert(0,'.'); from asd import *
p,c,e=parse(open('$R/e$F.asd','rb').read()); print([dtxt(x['coord']) for x in e[:8]])"
  for G in 0 1; do setc $G; cp p/tmpl.flb $R/i$F$G.flb; gstart $W/$R/i$F$G.flb; gimp 2 $W/$R/e$F.asd; gbox 60 co-i$F$G.png; gbox 3 co-i$F$G-b.png; gstop
    echo "export format $F, import format $G:"; q $R/i$F$G.flb "select Site.Text, Latitude, Longitude from Site where instr(Text,'CoSite')>0 order by Idx;" | tr '\n' ' '; echo; done; done
setc 0
echo "source:"; q $R/s.flb "select Text, Latitude, Longitude from Site where Idx>1;" | tr '\n' ' '; echo
