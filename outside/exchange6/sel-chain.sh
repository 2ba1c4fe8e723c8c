#!/bin/bash
# sel-chain.sh BINDIR : two dives selected (15, 14), then exports one after another without selecting again: CE, Excel, flb, CE again
B=${1:-/work/outside/bin}; cd /work/outside/p9-exchange; . ./env.sh; B=${1:-$B}; . ./gui.sh
R=p/sc; rm -rf $R; mkdir -p $R; cp p/dl.flb $R/s.flb
gstart $W/$R/s.flb; gmain; xdotool mousemove 334 748 click 1; sleep 0.3; xdotool key shift+Down; sleep 0.4
gexp 1 $W/$R/a.asd; gbox 60 sc-1.png; gbox 2 sc-1b.png
shot $R/after-ce.png
gexp 4 $W/$R/b.xlsx; gbox 60 sc-2.png; gbox 2 sc-2b.png
gexp 0 $W/$R/c.flb; gbox 60 sc-3.png; gbox 2 sc-3b.png
gexp 1 $W/$R/d.asd; gbox 60 sc-4.png; gbox 2 sc-4b.png
gexp 2 $W/$R/e.dl7; gbox 60 sc-5.png; gbox 2 sc-5b.png
gstop
echo "CE 1: $($B/asdlist $R/a.asd | grep -c counter); flb: $(q $R/c.flb 'select group_concat(DiveNumber) from Dives;'); CE 2: $($B/asdlist $R/d.asd | grep -c counter)"
/usr/bin/python3 -c "
import openpyxl; wb=openpyxl.load_workbook('$R/b.xlsx'); print('xlsx sheets', wb.sheetnames)"
ls -la $R; grep -c "^ZDP" $R/e.dl7 2>/dev/null; grep -a -c "ZDP{" $R/e.dl7
convert $R/after-ce.png -crop 1000x140+280+680 $R/after-ce-t.png
