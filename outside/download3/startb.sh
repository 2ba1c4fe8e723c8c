#!/bin/bash
# startb.sh BIN LOGBOOK  a second instance with its own HOME/XDG under ./b on :87
cd /work/outside/p9-download; W=$PWD/b; B=${1:-/work/outside/bin}; shift
export HOME=$W/home XDG_CONFIG_HOME=$W/config XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/runtime XDG_STATE_HOME=$W/state FATHOMLOG_IRDA_DIR=$W/irda DISPLAY=:87
mkdir -p $W/irda; chmod 700 $W/irda
ulimit -v 4000000; nohup $B/Fathomlog "$@" > $W/fl.out 2> $W/fl.err & echo $! > $W/fl.pid
