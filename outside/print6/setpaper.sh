#!/bin/bash
# setpaper.sh NAME : in the open Print dialog (display DNUM) press Setup..., type NAME into the open page size list (A10, A7, Custom...), OK
# (Page Setup dialog frame assumed at 591,188 as it opens on this session)
. /work/outside/p9-print/env.sh
PD=$(xdotool search --onlyvisible --name '^Print$'|head -1); xdotool windowactivate --sync $PD; eval $(xdotool getwindowgeometry --shell $PD)
xdotool mousemove $((X+623)) $((Y+30)) click 1; SU=$(timeout 10 xdotool search --sync --onlyvisible --name '^Page Setup$'|head -1); sleep 0.8
xdotool mousemove 810 286 click 1; sleep 0.8; xdotool type --delay 30 "$1"; xdotool key Return; sleep 0.4
${XSESSION:-xsession} shot $DNUM $W/out/setpaper.png
xdotool mousemove 871 713 click 1; sleep 0.8; grep -E "^(Paper|Orient|FormName)" $W/config/Fathomlog/Fathomlog.ini
