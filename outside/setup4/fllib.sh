. /work/outside/p9-setup/flenv.sh
SW() { xdotool search --name '^Dive Computer Settings$' | head -1; }
MW() { xdotool search --name 'Fathomlog  \[User' | head -1; }
# click relative to settings window client
c() { local w=$(SW); xdotool mousemove --window $w $1 $2 click ${3:-1}; sleep 0.25; }
dc() { local w=$(SW); xdotool mousemove --window $w $1 $2 click --repeat 2 1; sleep 0.25; }
k() { xdotool key --delay 60 "$@"; sleep 0.15; }
t() { xdotool type --delay 40 -- "$1"; sleep 0.15; }
paste() { printf '%s' "$1" | xclip -selection clipboard; sleep 0.1; xdotool key ctrl+v; sleep 0.2; }
shot() { ${XSESSION:-${XSESSION:-xsession}} shot 85 $W/shots/$1.png; }
geo() { xwininfo -id $1 | awk '/Absolute upper-left X/{x=$4}/Absolute upper-left Y/{y=$4}/Width/{w=$2}/Height/{h=$2}END{print w"x"h"+"x"+"y}'; }
sshot() { local w=${2:-$(SW)}; import -window root -crop $(geo $w) +repage $W/shots/$1.png; }
wins() { xwininfo -root -tree | grep -E '"(Fathomlog|Dive Computer|Demo|Warning|Question|Information|Critical|Setting|Reset|Verify|Error|Not )' ; xwininfo -root -tree | grep -E '^\s+0x[0-9a-f]+ "[^"]+": \("Fathomlog' ; }
# crop of settings window: part NAME WxH+X+Y
part() { import -window root -crop $(geo ${3:-$(SW)}) +repage png:- | convert png:- -crop $2 +repage $W/shots/$1.png; }
opensettings() { local m=$(MW); xdotool windowactivate --sync $m; sleep 0.3; xdotool key alt+o; sleep 0.5; for i in 1 2 3 4; do xdotool key Down; sleep 0.1; done; xdotool key Return; }
waitread() { for i in $(seq 60); do sleep 0.5; local w=$(SW); [ -n "$w" ] && xwininfo -id $w | grep -q IsViewable && [ "$(xwininfo -id $w | awk '/Width/{print $2}')" -gt 900 ] && break; done; sleep 1; }
LOGF=${LOGF:-$W/logs/m17.log}
waitidle() { local a b; sleep 1; for i in $(seq 80); do a=$(cat $W/logs/*.log 2>/dev/null | wc -l); sleep 1.2; b=$(cat $W/logs/*.log 2>/dev/null| wc -l); [ "$a" = "$b" ] && break; done; }
startfl() { (cd $W; $BIN/Fathomlog -rms "$@" >> logs/flm.out 2>> logs/flm.err & echo $! > logs/flm.pid); for i in $(seq 50); do [ -n "$(MW)" ] && break; sleep 0.3; done; sleep 1; }
sim() { rm -f $W/logs/fs.log $W/logs/fs.dump; $BIN/dcsim --model "$@" --log $W/logs/fs.log --dump $W/logs/fs.dump > $W/logs/fsim.out 2>&1 & echo $! > $W/logs/fsim.pid; for i in $(seq 30); do ls $W/irda | grep -q dev && break; sleep 0.2; done; sleep 0.5; }
unsim() { local p=$(cat $W/logs/fsim.pid); kill $p 2>/dev/null; while kill -0 $p 2>/dev/null; do sleep 0.2; done; }
closew() { c 964 541; sleep 1; }
nlog() { wc -l < $W/logs/fs.log; }
reg() { grep "^reg $1=" $W/logs/fs.dump; }
waitw() { for i in $(seq 60); do [ -n "$(SW)" ] && xwininfo -id $(SW) | grep -q IsViewable && break; sleep 0.3; done; waitidle; }
wh() { xwininfo -id $(SW) | awk '/Height/{print $2}'; }
closew() { c 964 $(( $(wh) - 23 )); sleep 1; }
defbtn() { c 841 $(( $(wh) - 23 )); sleep 0.8; }
dlg() { xdotool search --name "$1" | head -1; }
opens() { opensettings; waitw; [ -z "$(SW)" ] && { sleep 3; opensettings; waitw; }; }
wbtn() { case $(grep ^model= $W/logs/fs.dump | cut -d= -f2) in 16|20|24|28) echo 507;; *) echo 87;; esac; }
rbtn() { case $(grep ^model= $W/logs/fs.dump | cut -d= -f2) in 16|20|24|28) echo 244;; *) echo 33;; esac; }
pages() { local n=${2:-7}; c $(rbtn) 21; sleep 1; waitidle; for p in $(seq 0 $((n-1))); do part $1-p$p 760x640+250+30; xdotool windowactivate --sync $(SW) 2>/dev/null; c 964 600 >/dev/null 2>&1; xdotool key ctrl+Tab; sleep 0.4; done; }
tabsx() { case $(grep ^model= $W/logs/fs.dump | cut -d= -f2) in 16|20|24|28) echo 307 405 522 643;; 17) echo 265 363 474 600 721 830 943;; *) echo 265 363 523 643 753;; esac; }
pages() { local i=0; [ "$2" = noread ] || { c $(rbtn) 21; sleep 1; waitidle; }; for x in $(tabsx); do c $x 51; sleep 0.3; part $1-p$i 760x420+250+30; i=$((i+1)); done; (cd $W/shots; convert $(ls $1-p*.png | sort -V) -append -resize 75% $1.png); }
hs2utc() { python3 -c "import datetime,sys;print(datetime.datetime(2000,1,1)+datetime.timedelta(seconds=int(sys.argv[1])/2))" $1; }
dclock() { grep ^clock= $W/logs/fs.dump | cut -d= -f2; }
utcoff() { grep '^reg FF31=' $W/logs/fs.dump; }
wr() { local L=$(nlog); c 87 21; sleep 1; waitidle; ./writes.py logs/fs.log $L | grep ^W | tr '\n' ';'; }
okmsg() { for q in $(xdotool search --name '^Fathomlog$'); do xwininfo -id $q | grep -q IsViewable && xwininfo -id $q | grep -q 'Width: *[3-5][0-9][0-9]$' && { sshot msg-$1 $q; xdotool windowactivate --sync $q; xdotool key Return; sleep 0.4; echo "[msg $1]"; }; done; }
ww() { xwininfo -id $(SW) | awk '/Width/{print $2}'; }
closew() { c $(( $(ww) - 50 )) $(( $(wh) - 23 )); sleep 1; }
defbtn() { c $(( $(ww) - 175 )) $(( $(wh) - 23 )); sleep 0.8; }
# answer a question box: key (Return=default, or n/y via alt)
ans() { for q in $(xdotool search --name "${2:-^Fathomlog$}"); do xwininfo -id $q | grep -q IsViewable && xwininfo -id $q | grep -q 'Width: *[3-5][0-9][0-9]$' && { sshot ans-$1 $q; xdotool windowactivate --sync $q; xdotool key $1; sleep 0.4; echo "[ans $1]"; }; done; }
okmsg() { for q in $(xdotool search --name '^Fathomlog$'); do xwininfo -id $q | grep -q IsViewable || continue; local wd=$(xwininfo -id $q | awk '/Width/{print $2}'); [ "$wd" -ge 300 ] && [ "$wd" -le 600 ] && { sshot msg-$1 $q; xdotool windowactivate --sync $q; xdotool key Return; sleep 0.4; echo "[msg $1]"; }; done; }
# printsheet NAME: Print from the settings window, save the preview as $W/NAME.pdf, close the preview; prints the text
printsheet() { local x=$(pbtn)
  xdotool windowactivate --sync $(SW) >/dev/null 2>&1; c $x 21; sleep 1.5; okmsg np >/dev/null
  local P; for i in $(seq 30); do P=$(xdotool search --name 'Print Preview' | head -1); [ -n "$P" ] && break; sleep 0.3; done
  [ -z "$P" ] && { echo "no preview"; return 1; }
  sleep 1; xdotool windowactivate --sync $P; xdotool mousemove --window $P 407 16 click 1
  local S; for i in $(seq 30); do S=$(xdotool search --name 'Save as PDF' | head -1); [ -n "$S" ] && break; sleep 0.3; done
  rm -f $W/$1.pdf; xdotool windowactivate --sync $S; k ctrl+a; t "$W/$1.pdf"; k Return
  for i in $(seq 30); do [ -s $W/$1.pdf ] && break; sleep 0.3; done; sleep 0.8; okmsg saved >/dev/null
  xdotool windowactivate --sync $P; xdotool key Escape; sleep 0.5
  [ -n "$(xdotool search --name 'Print Preview')" ] && { xdotool windowclose $P 2>/dev/null; }
  pdftotext -layout $W/$1.pdf $W/$1.txt; }
# step X Y KEY N: click the edit at X,Y (window coords), press KEY N times
step() { c $1 $2; xdotool key --delay 30 --repeat $4 $3; sleep 0.3; }
tab() { c $(tabsx | cut -d' ' -f$1) 51; sleep 0.3; }
regs() { grep '^reg' ${1:-$W/logs/fs.dump} | tr '\n' ' '; echo; }
wbtn() { case $(grep ^model= $W/logs/fs.dump | cut -d= -f2) in 16|20|24|28) echo 603;; *) echo 87;; esac; }
rbtn() { case $(grep ^model= $W/logs/fs.dump | cut -d= -f2) in 16|20|24|28) echo 292;; *) echo 33;; esac; }
pbtn() { case $(grep ^model= $W/logs/fs.dump | cut -d= -f2) in 16|20|24|28) echo 913;; *) echo 139;; esac; }
# reopen NAME: pages before, close, reopen, pages after, pixel differences per page
reopen() { pages $1-a noread >/dev/null 2>&1; closew; ans alt+n; sleep 4.2; opens; pages $1-b noread >/dev/null 2>&1; local i=0; for x in $(tabsx); do echo -n "p$i:$(compare -metric AE $W/shots/$1-a-p$i.png $W/shots/$1-b-p$i.png null: 2>&1) "; i=$((i+1)); done; echo; }
opensettings() { local m=$(MW); xdotool windowactivate --sync $m; sleep 0.3; xdotool mousemove --window $m 145 18 click 1; sleep 0.6; xdotool mousemove 506 289 click 1; }
