#!/bin/bash
# imp.sh FILE : put FILE alone in ~/Pictures/cur, navigate the folder list there (from ~/Pictures/cur or ~/Pictures), choose the filter by extension, click the file
. /work/outside/p9-setup/env.sh
rm -f $HOME/Pictures/cur/*; cp "$1" $HOME/Pictures/cur/
ext=$(echo "${1##*.}" | tr A-Z a-z); case $ext in bmp) k=0;; jpg) k=1;; tif) k=2;; gif) k=3;; *) k=0;; esac
xdotool mousemove 60 404 click --repeat 2 --delay 80 1; sleep 0.8     # .. (to Pictures if in cur)
xdotool mousemove 80 421 click --repeat 2 --delay 80 1; sleep 0.8     # cur
xdotool mousemove 217 212 click 1; sleep 0.5; xdotool key Home; for j in $(seq $k); do xdotool key Down; done; xdotool key Return; sleep 0.7
xdotool mousemove 100 240 click 1; sleep 1.2
