#!/bin/bash
# repro-sac.sh BINDIR : F1 gas consumption panels stay "---" after the dive's tank gets a volume
# in the same editor session (display DNUM, default 54, must run: $XSESSION start 54). Works in $OUTSIDE/editor4/r-sac.
B=${1:-${BIN:-build/debug/bin}}; W=${OUTSIDE:-/tmp/fathomlog-outside}/editor5/r-sac
. $(dirname "$0")/env.sh; fresh
start; . $(dirname "$0")/env.sh
panels(){ import -window root -crop 700x40+$((OX+40))+$((OY+365)) $W/shots/$1.png; }
echo "demo dive 8 (family 28, PStart 200 / PEnd 91.75 bar, tank '---' of 0 l)"
edit; echo "editor: $(xdotool getwindowname $E)"; c 372 37; sleep 0.8; panels s1-open
# tank edit sheet of the dive's tank: Volume 12, sheet OK
c 486 136; sleep 0.6; fld 447 136 "12"; c 610 332; sleep 1.2; es s2-after-sheet; panels s2-panels
# a pressure edit, then a page change and back
fld 598 192 "90"; sleep 1; panels s3-after-pressure; c 674 37; c 372 37; sleep 0.8; panels s4-after-page
c 632 588; sleep 1.5; echo "stored: $(q 'select t.Volume, d.PStart, d.PEnd from Dives d join Tank t on t.Idx=d.Tank1Idx where d.Idx=8;')"
edit; c 372 37; sleep 0.8; panels s5-reopened; c 718 588; sleep 0.5
convert $W/shots/s1-open.png $W/shots/s2-panels.png $W/shots/s3-after-pressure.png $W/shots/s4-after-page.png $W/shots/s5-reopened.png -append $W/panels.png
echo "panels (open / after sheet OK / after pressure edit / after page change / reopened): $W/panels.png"
stopfl
