#!/bin/bash
# ce-f92-stat.sh BINDIR : as ce-f92.sh (run it first for p/f9/b.asd), with the Statistic window left open across the updating import
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/f9s; rm -rf $R; mkdir -p $R; cp p/tmpl.flb $R/s.flb
setupd(){ sed -i '/^CheckBoxUpdate_Checked=/d' cfg/Fathomlog/Fathomlog.ini; sed -i "/^\[UserName\]/a CheckBoxUpdate_Checked=$1" cfg/Fathomlog/Fathomlog.ini; }
gstart $W/$R/s.flb; gimp 1 $W/p/pg1.pgl; gbox 60 f9s-1.png; gbox 2 f9s-1b.png; gstop
setupd True; gstart $W/$R/s.flb; gmain; xdotool mousemove 590 192 click 1; xdotool search --sync --onlyvisible --name "^Statistic$" >/dev/null; sleep 1; shot $R/stat0.png
gimp 2 $W/p/f9/b.asd; gbox 60 f9s-3.png; gbox 2 f9s-3b.png; sleep 1; shot $R/stat1.png; gstop; setupd False
$B/logstats $R/s.flb | head -c 600; echo
