# env.sh : source with W set (default $OUTSIDE/editor4/w); B = binaries folder; display DNUM (default 54)
DNUM=${DNUM:-61}
W=${W:-${OUTSIDE:-/tmp/fathomlog-outside}/editor5/w}; B=${B:-/work/outside/bin}
export HOME=$W/home XDG_CONFIG_HOME=$W/cfg XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/run XDG_STATE_HOME=$W/state FATHOMLOG_IRDA_DIR=$W/irda DISPLAY=:$DNUM
DB="$HOME/Documents/My Logbooks/Demo.flb"
fresh(){ rm -rf $W; mkdir -p $W/{home,cfg,data,cache,run,state,irda,shots}; chmod 700 $W/run $W/irda; }
q(){ printf "PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\n%s\n" "$1" | sqlcipher "${2:-$DB}" 2>&1 | grep -av '^ok$'; }
qh(){ printf "PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\n.headers on\n.mode line\n%s\n" "$1" | sqlcipher "${2:-$DB}" 2>&1 | grep -av '^ok$'; }
start(){ $B/Fathomlog -rms "$@" >>$W/fl.out 2>&1 & P=$!; echo $P > $W/fl.pid; M=$(timeout 20 xdotool search --sync --name "Fathomlog" | head -1); sleep 2; M=$(xdotool search --name "\.flb - Fathomlog" | head -1); }
stopfl(){ kill $(cat $W/fl.pid) 2>/dev/null; sleep 1; }
edit(){ xdotool windowactivate --sync $M; xdotool key alt+d; sleep 0.5; xdotool key Down Down Down Return
        E=$(timeout 10 xdotool search --sync --name "^Edit dive" | head -1); sleep 1
        eval $(xdotool getwindowgeometry --shell $E); OX=$((X-11)); OY=$((Y-33)); }
c(){ xdotool mousemove $(( $1+OX )) $(( $2+OY )) click 1; sleep 0.4; }
dc(){ xdotool mousemove $(( $1+OX )) $(( $2+OY )) click --repeat 2 1; sleep 0.5; }
msg(){ for w in $(xdotool search --name '^Fathomlog$' 2>/dev/null); do xwininfo -id $w | grep -q IsViewable && echo $w; done | head -1; }
msgtext(){ local m=$(msg); [ -z "$m" ] && { echo "(no message box)"; return; }; xdotool windowactivate --sync $m; sleep 0.3; echo -n | xclip -selection clipboard >/dev/null 2>&1; xdotool key ctrl+c; sleep 0.3; echo "MSG: $(xclip -o -selection clipboard | tr '\n' ' ')"; import -window $m $W/shots/msg-$1.png; xdotool key Return; sleep 0.5; }
es(){ import -window root -crop 780x640+$OX+$OY $W/shots/$1.png; }
shot(){ import -window root $W/shots/$1.png; }
fld(){ c $1 $2; xdotool key ctrl+a; sleep 0.1; xdotool type --delay 20 -- "$3"; sleep 0.1; xdotool key ${4:-Tab}; sleep 0.5; }
wins(){ xwininfo -root -tree | grep -E '^\s+0x[0-9a-f]+ "[^"]+"' | grep -v 'has no name' | grep -vi openbox; }
M=$(xdotool search --name "\.flb - Fathomlog" 2>/dev/null | head -1); E=$(xdotool search --name "^Edit dive" 2>/dev/null| head -1); [ -n "$E" ] && { eval $(xdotool getwindowgeometry --shell $E); OX=$((X-11)); OY=$((Y-33)); }
