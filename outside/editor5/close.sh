#!/bin/bash
# close.sh BINDIR : ways out of the editor with an edit sheet open ($OUTSIDE/editor4/r-close)
B=${1:-${BIN:-build/debug/bin}}; W=${OUTSIDE:-/tmp/fathomlog-outside}/editor5/r-close
. $(dirname "$0")/env.sh; fresh; start; . $(dirname "$0")/env.sh
T(){ q "select Idx,Volume,NominalPressure,GasType from Tank;" | tr '\n' ' '; }
S(){ q "select Idx,Text,Latitude,Altitude from Site;" | tr '\n' ' '; }
echo "tank before: $(T)"
# 1: tank edit sheet open with Volume 15, window manager close of the editor
edit; c 372 37; sleep 0.5; c 486 136; sleep 0.6; fld 447 136 "15"; xdotool key alt+F4; sleep 1.2
echo "1 wm-close with tank sheet open: editor shown: $(xdotool search --name '^Edit dive' | wc -l) box: $(msgtext c1)  tank: $(T)"
# reopen and OK with nothing changed
edit; es c1-reopen; c 632 588; sleep 1.2; echo "1b reopen + OK: box: $(msgtext c1b) tank: $(T)"
# 2: tank sheet open with Volume 16, Escape key on the sheet's edit then close box
edit; c 372 37; sleep 0.5; c 486 136; sleep 0.6; fld 447 136 "16"; xdotool key Escape; sleep 0.5; es c2-esc; xdotool key alt+F4; sleep 1.2
echo "2 esc then wm-close: editor shown: $(xdotool search --name '^Edit dive' | wc -l) tank: $(T)"
# 3: site detail sheet open with altitude 100, wm close
echo "site before: $(S)"
edit; c 134 37; c 710 133; sleep 0.6; es c3-site; fld 248 189 "100"; xdotool key alt+F4; sleep 1.2
echo "3 wm-close with site sheet: editor shown: $(xdotool search --name '^Edit dive' | wc -l) box: $(msgtext c3) site: $(S)"
edit; c 632 588; sleep 1.2; echo "3b reopen + OK: site: $(S)"
stopfl
