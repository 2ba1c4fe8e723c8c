# lib.sh: the helpers of settings3/lib.sh, working in this folder (env.sh) on display DNUM, and this round's additions
. ${OUTSIDE:-/tmp/fathomlog-outside}/settings4/env.sh
. ${OUTSIDE:-/tmp/fathomlog-outside}/settings3/lib.sh   # keeps W, BIN; sets DISPLAY=:43
. ${OUTSIDE:-/tmp/fathomlog-outside}/settings4/env.sh
shot() { ${XSESSION:-xsession} shot $DNUM $W/shots/$1.png; }
WRITES="python3 ${OUTSIDE:-/tmp/fathomlog-outside}/settings3/writes.py"
hs2utc() { python3 -c "import datetime,sys;print(datetime.datetime(2000,1,1)+datetime.timedelta(seconds=int(sys.argv[1])/2))" $1; }
dclock() { grep ^clock= $W/logs/s.dump | cut -d= -f2; }
utcoff() { grep '^reg FF31=' $W/logs/s.dump; }
wr() { local L=$(nlog); c 87 21; sleep 1; waitidle; $WRITES logs/s.log $L | grep ^W | tr '\n' ';'; }
ww() { xwininfo -id $(SW) | awk '/Width/{print $2}'; }
closew() { c $(( $(ww) - 50 )) $(( $(wh) - 23 )); sleep 1; }
defbtn() { c $(( $(ww) - 175 )) $(( $(wh) - 23 )); sleep 0.8; }
# answer a question box: key (Return=default, or n/y via alt)
ans() { for q in $(xdotool search --name "${2:-^Fathomlog$}"); do xwininfo -id $q | grep -q IsViewable && xwininfo -id $q | grep -q 'Width: *[3-5][0-9][0-9]$' && { sshot ans-$1 $q; xdotool windowactivate --sync $q; xdotool key $1; sleep 0.4; echo "[ans $1]"; }; done; }
okmsg() { for q in $(xdotool search --name '^Fathomlog$'); do xwininfo -id $q | grep -q IsViewable || continue; local wd=$(xwininfo -id $q | awk '/Width/{print $2}'); [ "$wd" -ge 300 ] && [ "$wd" -le 600 ] && { sshot msg-$1 $q; xdotool windowactivate --sync $q; xdotool key Return; sleep 0.4; echo "[msg $1]"; }; done; }

