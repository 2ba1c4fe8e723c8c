#!/bin/bash
# repro-palm-ce-question.sh BINDIR : a logbook holding only Palm-imported dives, exported to CE and that archive
# imported back: "The dive computer has changed!" is asked (default No: nothing imported). Display :82.
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/rq; rm -rf $R; mkdir -p $R; cp p/tmpl.flb $R/s.flb
python3 mkpalm.py $R/a.xml "1;6;2005;10;00;1;20.0;1200;palm one" "5;7;2006;11;30;2;25.5;1800;palm two"
$B/palmimport $R/s.flb $R/a.xml
q $R/s.flb "select DiveNumber, quote(DiveComputerNumber), DiveComputerType from Dives;"
gstop; gstart $W/$R/s.flb; gselall; gexp 1 $W/$R/o.asd; gbox 30 rq-1.png
gimp 2 $W/$R/o.asd; gbox 30 rq-2.png; gbox 10 rq-3.png; gstop
echo "boxes: rq-1.png (export), rq-2.png (question, answered by Return = No), rq-3.png"
