#!/bin/bash
# startfl.sh [BIN] [args]  start Fathomlog on :87 with the private env, wait for its main window
cd /work/outside/p9-download; . ./env.sh; B=${1:-$B}; shift
ulimit -v 4000000; nohup $B/Fathomlog "$@" > fl.out 2> fl.err & echo $! > fl.pid
for i in $(seq 60); do xdotool search --onlyvisible --name 'Fathomlog' >/dev/null 2>&1 && break; sleep 0.5; done
