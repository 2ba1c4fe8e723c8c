#!/bin/bash
# palm-stale.sh BINDIR : Palm import (raw data of dive 16, remark "palm 16") with "update existing dives" on, dive 16 current:
# the dive window vs what is stored
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/ps; rm -rf $R; mkdir -p $R; cp p/dl.flb $R/s.flb
setupd(){ sed -i '/^CheckBoxUpdate_Checked=/d' cfg/Fathomlog/Fathomlog.ini; sed -i "/^\[UserName\]/a CheckBoxUpdate_Checked=$1" cfg/Fathomlog/Fathomlog.ini; }
python3 mkraw.py p/dl.flb $R/r.xml 16
setupd True; gstart $W/$R/s.flb; gimp 3 $W/$R/r.xml; gbox 60 ps-1.png; gbox 3 ps-2.png; sleep 1; shot $R/after.png; gstop; setupd False
q $R/s.flb "select DiveNumber, Remarks from Dives where DiveNumber=16;"
convert $R/after.png -crop 1000x400+280+220 $R/after-c.png
