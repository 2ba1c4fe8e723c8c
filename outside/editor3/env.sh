W=${OUTSIDE:-/tmp/fathomlog-outside}/editor3
export HOME=$W/home XDG_CONFIG_HOME=$W/cfg XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/run XDG_STATE_HOME=$W/state DISPLAY=:44
B=${B:-${BIN:-build/debug/bin}}
DB="$HOME/Documents/My Logbooks/Demo.flb"
q(){ printf "PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\n.headers on\n%s\n" "$1" | sqlcipher "${2:-$DB}" 2>&1 | grep -v '^ok$'; }
shot(){ import -window root $W/shots/$1.png; }
c(){ xdotool mousemove $(( $1+410 )) $(( $2+180 )) click 1; sleep 0.4; }
es(){ import -window root -crop 780x640+410+180 $W/shots/$1.png; }
msgwin(){ for w in $(xdotool search --name '^Fathomlog$' 2>/dev/null); do g=$(xdotool getwindowgeometry $w | awk '/Geometry/{print $2}'); [ "$g" != "1x1" ] && xdotool getwindowname $w >/dev/null && { xwininfo -id $w | grep -q IsViewable && echo $w; }; done | head -1; }
fld(){ c $1 $2; xdotool key ctrl+a; sleep 0.1; xdotool type --delay 20 -- "$3"; sleep 0.1; xdotool key ${4:-Tab}; sleep 0.4; }
try(){ fld $1 $2 "$3"; m=$(msgwin); if [ -n "$m" ]; then eval $(xdotool getwindowgeometry --shell $m); import -window root -crop ${WIDTH}x$((HEIGHT+40))+$X+$((Y-40)) $W/shots/t_$4.png; xdotool key Return; sleep 0.3; echo "$4 [$3]: MSG"; else import -window root -crop 560x26+$(( $1+410-300 ))+$(( $2+180-13 )) $W/shots/t_$4.png; echo "$4 [$3]: accepted"; fi; }
openedit(){ M=$(xdotool search --name "Demo.flb - Fathomlog" | head -1); xdotool windowactivate --sync $M; xdotool key alt+d; sleep 0.5; xdotool mousemove 398 245 click 1; E=$(timeout 10 xdotool search --sync --name "^Edit dive" | head -1); sleep 1; }
setunits(){ M=$(xdotool search --name "Demo.flb - Fathomlog" | head -1); xdotool windowactivate --sync $M; xdotool key alt+o; sleep 0.5; xdotool key Return; timeout 10 xdotool search --sync --name "^Set Units" >/dev/null; sleep 0.5; for p in "$@"; do xdotool mousemove $p click 1; sleep 0.2; done; xdotool mousemove 826 584 click 1; sleep 1; }
IMP="667 453|748 453|836 453|667 546|748 546|836 546"
dump(){ printf "PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\n.dump\n" | sqlcipher "$DB" 2>&1 | grep -v '^ok$' > $W/$1.sql; }
pick(){ timeout 10 xdotool search --sync --name "^Open$" >/dev/null; sleep 0.5; xdotool type --delay 10 "$1"; xdotool key Return; sleep 1.2; m=$(msgwin); if [ -n "$m" ]; then eval $(xdotool getwindowgeometry --shell $m); import -window root -crop ${WIDTH}x$((HEIGHT+40))+$X+$((Y-40)) $W/shots/pk_$2.png; xdotool key Return; sleep 0.4; echo "$2: MSG"; else echo "$2: no msg"; fi; o=$(xdotool search --name "^Open$" | wc -l); [ $o -gt 0 ] && { echo "  Open still shown"; import -window root $W/shots/pko_$2.png; xdotool key Escape; sleep 0.5; }; }
newsite(){ c 134 37; c 56 72; sleep 0.3; xdotool mousemove $((410+360)) $((180+133)) click 3; sleep 0.5; c 405 143; sleep 0.5; xdotool key ctrl+a; xdotool type "$1"; c 605 136; sleep 0.6; m=$(msgwin); [ -n "$m" ] && { eval $(xdotool getwindowgeometry --shell $m); import -window root -crop ${WIDTH}x$((HEIGHT+40))+$X+$((Y-40)) $W/shots/ns_$2.png; echo "newsite msg"; xdotool key Return; sleep 0.4; }; c 610 538; sleep 0.5; }
