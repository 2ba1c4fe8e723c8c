#!/bin/bash
# gui_case.sh NAME ROW FROMVAL TOVAL [paste] : open Select, put values into row (84 date,112 time,140 depth), Apply, shoot
source ${OUTSIDE:-/tmp/fathomlog-outside}/select/lib.sh
name=$1 row=$2 from=$3 to=$4 mode=$5
s=$(S); [ -n "$s" ] && { clk $s 604 321; sleep 0.5; }; s=; if [ -z "$s" ]; then M=$(xdotool search --onlyvisible --name " - Fathomlog"|head -1); xdotool windowactivate --sync $M; xdotool mousemove 556 192 click 1; sleep 1; s=$(S); fi
xdotool windowactivate --sync $s; clk $s 48 24
put() { clk $s $1 $row; key ctrl+a; key BackSpace; if [ "$mode" = paste ]; then printf '%s' "$2" | xclip -selection clipboard; key ctrl+v; else [ -n "$2" ] && typ "$2"; fi; }
put 237 "$from"; put 480 "$to"
clk $s 518 321; sleep 1
mb=$(xdotool search --onlyvisible --name "^Fathomlog$" | head -1)
${XSESSION:-/work/shared/tools/xsession} shot 31 /tmp/full.png
convert /tmp/full.png -crop 760x260+470+300 +repage /tmp/a.png
convert /tmp/full.png -crop 760x70+290+770 +repage /tmp/b.png
convert /tmp/a.png /tmp/b.png -append shots/case-$name.png
if [ -n "$mb" ]; then echo "$name: MESSAGE BOX"; key Return; else echo "$name: no message"; fi
