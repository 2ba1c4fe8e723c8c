# lib.sh: a fresh demo logbook in $W on display $DNUM (both set by the caller), the program started
# and the dive editor opened and clicked by its client coordinates. B is the binaries folder.
rm -rf $W; mkdir -p $W/{home,cfg,data,cache,run,state}; chmod 700 $W/run
export HOME=$W/home XDG_CONFIG_HOME=$W/cfg XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/run XDG_STATE_HOME=$W/state DISPLAY=:$DNUM
DB="$HOME/Documents/My Logbooks/Demo.flb"
q(){ printf "PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\n%s\n" "$1" | sqlcipher "$DB" | grep -v '^ok$'; }
start(){ $B/Fathomlog -rms >/dev/null 2>&1 & P=$!; M=$(timeout 20 xdotool search --sync --name "Demo.flb - Fathomlog" | head -1); sleep 2; }
edit(){ xdotool windowactivate --sync $M; xdotool key alt+d; sleep 0.5; xdotool key Down Down Down Return
        E=$(timeout 10 xdotool search --sync --name "^Edit dive" | head -1); sleep 1
        eval $(xdotool getwindowgeometry --shell $E); OX=$((X-11)); OY=$((Y-33)); }
c(){ xdotool mousemove $(( $1+OX )) $(( $2+OY )) click 1; sleep 0.4; }
msg(){ for w in $(xdotool search --name '^Fathomlog$' 2>/dev/null); do xwininfo -id $w | grep -q IsViewable && echo $w; done | head -1; }
