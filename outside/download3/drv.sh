# AREA names the folder below $OUTSIDE to work in (default download; the fourth round's download2 sets it)
. /work/outside/p9-download/env.sh
S=/work/outside/p9-download
shot(){ import -window root "$S/$1.png"; }
main(){ xdotool search --onlyvisible --name 'Fathomlog' | head -1; }
wins(){ for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do echo "$w $(xdotool getwindowname $w 2>/dev/null)"; done; }
MAINW=$(xdotool search --onlyvisible --name ' - Fathomlog' 2>/dev/null | head -1)
# wait until a window other than the main one is visible (up to $1 s); echo its id
waitdlg(){ local t=${1:-20}; for i in $(seq $((t*4))); do for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do n=$(xdotool getwindowname $w 2>/dev/null); case "$n" in *" - Fathomlog"*) ;; *) echo $w; return 0;; esac; done; sleep 0.25; done; return 1; }
cropw(){ eval $(xdotool getwindowgeometry --shell $1); import -window root /tmp/dl-full.png; convert /tmp/dl-full.png -crop $((WIDTH+20))x$((HEIGHT+40))+$((X-10))+$((Y-30)) "$S/$2.png"; }
transfer_menu(){ xdotool windowactivate --sync $MAINW; xdotool key alt+d; sleep 0.4; xdotool key Return; }
tool_transfer(){ xdotool windowactivate --sync $MAINW; xdotool mousemove 418 192 click 1; }
SIMPID=
sim(){ # sim TAG args...  start a dcsim, wait for publish
  local tag=$1; shift; rm -f $S/sim-$tag.log
  $B/dcsim "$@" --log $S/sim-$tag.log --dump $S/sim-$tag.dump > $S/sim-$tag.out 2>&1 & SIMPID=$!; echo $SIMPID > $S/sim-$tag.pid
  for i in $(seq 40); do grep -q published $S/sim-$tag.out && break; sleep 0.1; done; cat $S/sim-$tag.out; }
# wait for a message box named exactly "Fathomlog" within $1 s; crop it into $2.png; echo id
waitmsg(){ local t=$1; for i in $(seq $((t*4))); do for w in $(xdotool search --onlyvisible --name '^Fathomlog$' 2>/dev/null); do sleep 0.4; cropw $w $2; echo $w; return 0; done; sleep 0.25; done; return 1; }
vis(){ for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do echo "$w [$(xdotool getwindowname $w 2>/dev/null)]"; done; }
# do_transfer TAG ANSWER(y/n)  tool-bar transfer; answers the computer-changed question; records any other box
do_transfer(){ local tag=$1 ans=${2:-y}; sleep 4.2; tool_transfer; local n=0
  while w=$(waitmsg 8 msg-$tag-$n); do
     xdotool windowactivate $w 2>/dev/null; sleep 0.2; import -window root /tmp/x.png
     if [ "$ans" = y ]; then xdotool key alt+y; else xdotool key alt+n; fi; sleep 0.5
     if xdotool search --onlyvisible --name '^Fathomlog$' >/dev/null 2>&1; then xdotool key Return; fi
     n=$((n+1)); sleep 0.5; done; echo "boxes=$n"; }
# settings_dialog MODE(all/new) [shallow-text|-]  opens Transfer..., sets, OK
settings_dialog(){ sleep 4.2; transfer_menu; local w=$(waitdlg 5); eval $(xdotool getwindowgeometry --shell $w)
  if [ "$1" = all ]; then xdotool mousemove $((X+17)) $((Y+1)) click 1; else xdotool mousemove $((X+17)) $((Y+26)) click 1; fi
  if [ -n "$2" ]; then grep -q "CheckBoxShallow_Checked=True" $S/config/Fathomlog/Fathomlog.ini || xdotool mousemove $((X+17)) $((Y+52)) click 1; sleep 0.2; xdotool mousemove $((X+190)) $((Y+79)) click --repeat 3 1; sleep 0.2; xdotool key ctrl+a; xdotool type -- "$2"; xdotool key Tab; fi
  sleep 0.3; cropw $w dlg-last; xdotool key Return; }
newbook(){ xdotool windowactivate --sync $MAINW; xdotool key alt+l; sleep 0.4; xdotool key Return; waitdlg 5 >/dev/null; sleep 0.5; xdotool type "$1"; xdotool key Return; sleep 2; MAINW=$(xdotool search --onlyvisible --name ' - Fathomlog' | head -1); xdotool getwindowname $MAINW; }
tc2clock(){ python3 -c "import datetime,sys; print((datetime.datetime(2000,1,1)+datetime.timedelta(seconds=int(sys.argv[1])//2)).strftime('%Y-%m-%d %H:%M:%S'))" $1; }
BK(){ echo "$S/home/Documents/My Logbooks/$1.flb"; }
