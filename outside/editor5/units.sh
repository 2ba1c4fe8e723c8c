# units.sh: setunits imperial|metric (sourced after env.sh)
setunits(){ xdotool windowactivate --sync $M; xdotool key alt+o; sleep 0.5; xdotool key Return; timeout 10 xdotool search --sync --name "^Set Units" >/dev/null; sleep 0.5
  if [ $1 = imperial ]; then ys="452 545"; else ys="426 519"; fi
  for y in $ys; do for x in 666 748 835; do [ $x = 835 ] && [ $y = 545 -o $y = 519 ] && continue; xdotool mousemove $x $y click 1; sleep 0.2; done; done; xdotool mousemove 825 584 click 1; sleep 1.5; }
dumpdb(){ q ".dump" > $W/$1.sql; }
touchall(){ # every page; in the editable fields a click and Tab
  c 233 69; for k in $(seq 22); do xdotool key Tab; sleep 0.1; done; echo -n "L:$(msgtext l$1) "
  c 134 37; sleep 0.4; c 210 37; sleep 0.4
  c 289 37; sleep 0.4; for y in 126 251 279 307; do c 400 $y; xdotool key Tab; sleep 0.2; done; echo -n "C:$(msgtext c$1) "; es cond$1
  c 372 37; sleep 0.4; for xy in "270 192" "598 192"; do c $xy; xdotool key Tab; sleep 0.2; done; echo -n "G:$(msgtext g$1) "; es gas$1
  c 120 69; sleep 0.3; c 372 37; sleep 0.3; c 182 69; sleep 0.3; c 58 69 ; sleep 0.3
  c 439 37; sleep 0.4; c 505 37; sleep 0.4; c 570 37; sleep 0.4; c 620 37; sleep 0.4; c 674 37; sleep 0.4; c 729 37; sleep 0.4; c 223 72; sleep 0.4; c 58 37; sleep 0.4; es log$1; }
insert(){ for t in 1 2 3; do xdotool windowactivate --sync $M; xdotool key alt+d; sleep 0.6; xdotool key Down Return; sleep 1.5; [ "$(q 'select count(*) from Dives where Idx=9;')" = 1 ] && break; done; }
