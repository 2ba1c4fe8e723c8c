#!/bin/bash
# palm-edit.sh BINDIR : a Palm file imported, then changed (one dive's depth/duration/remark, one removed, one added) and imported
# again with "update existing dives" off and on (window import, Import row 3)
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/pe; rm -rf $R; mkdir -p $R
setupd(){ sed -i '/^CheckBoxUpdate_Checked=/d' cfg/Fathomlog/Fathomlog.ini; sed -i "/^\[UserName\]/a CheckBoxUpdate_Checked=$1" cfg/Fathomlog/Fathomlog.ini; }
python3 mkpalm.py $R/a.xml "1;6;2005;10;00;1;20.0;1200;palm one" "5;7;2006;11;30;2;25.5;1800;palm two" "6;7;2006;09;15;3;12.5;2400;palm three"
python3 mkpalm.py $R/b.xml "1;6;2005;10;00;1;33.3;3000;palm one EDITED" "6;7;2006;09;15;3;12.5;2400;palm three" "7;7;2006;08;00;4;18.0;900;palm four ADDED"
setupd False
for U in False True; do cp p/tmpl.flb $R/s$U.flb; setupd $U
  gstart $W/$R/s$U.flb; gimp 3 $W/$R/a.xml; gbox 60 pe-a$U.png; gbox 3 pe-a$U-2.png
  gimp 3 $W/$R/b.xml; gbox 60 pe-b$U.png; gbox 3 pe-b$U-2.png; gstop
  echo "update $U:"; q $R/s$U.flb "select DiveNumber, Date, Immersion, MaxDepth, DiveTime*1440, Remarks, quote(DiveComputerNumber), DiveTimeCounter from Dives order by Date;"
done
setupd False
