. /work/outside/p9-print/env.sh
pd_open(){ MW=$(xdotool search --onlyvisible --name ' - Fathomlog'|head -1); xdotool windowactivate --sync $MW; xdotool key alt+l; sleep 0.5; xdotool key p; PD=$(timeout 10 xdotool search --sync --onlyvisible --name '^Print$'|head -1); sleep 0.8; }
pd_choose(){ PD=$(xdotool search --onlyvisible --name '^Print$'|head -1); xdotool windowactivate --sync $PD; eval $(xdotool getwindowgeometry --shell $PD); xdotool mousemove $((X+383)) $((Y+121)) click 1; sleep 0.5; xdotool key Home; for k in $(seq $1); do xdotool key Down; done; xdotool key Return; sleep 0.3; }
pd_preview(){ PD=$(xdotool search --onlyvisible --name '^Print$'|head -1); eval $(xdotool getwindowgeometry --shell $PD); local before=$(xdotool search --onlyvisible --name 'Print Preview'|sort|tr '\n' ' '); xdotool mousemove $((X+583)) $((Y+207)) click 1; for i in $(seq 100); do for w in $(xdotool search --onlyvisible --name 'Print Preview'); do case " $before " in *" $w "*) ;; *) PV=$w; sleep 1.5; return 0;; esac; done; sleep 0.3; done; echo "no new preview"; return 1; }
pd_cancel(){ PD=$(xdotool search --onlyvisible --name '^Print$'|head -1); xdotool windowactivate --sync $PD; eval $(xdotool getwindowgeometry --shell $PD); xdotool mousemove $((X+634)) $((Y+417)) click 1; sleep 1; }
pv_save(){ # pv_save WINID PATH
 xdotool windowactivate --sync $1; eval $(xdotool getwindowgeometry --shell $1); xdotool mousemove $((X+408)) $((Y-4)) click 1
 SD=$(timeout 20 xdotool search --sync --onlyvisible --name 'Save as PDF'|head -1); [ -z "$SD" ] && { echo no save dialog; return 1; }
 xdotool windowactivate --sync $SD; sleep 0.3; xdotool key ctrl+a; xdotool type --delay 8 "$2"; xdotool key Return; sleep 1.5
 $XSESSION shot $DNUM $W/out/sv-$(basename "$2").png; xdotool key Return; sleep 0.4; }
wins(){ xdotool search --onlyvisible --name . | while read w; do echo "$w $(xdotool getwindowname $w)"; done; }
