#!/bin/bash
# stop.sh : end the ZenthraSetup and dcsim processes started from this folder (found by their environment, ended by pid)
for p in $(pgrep -f '/(ZenthraSetup|dcsim|Fathomlog)( |$)'); do
  grep -qz 'HOME=/work/outside/p9-setup/home' /proc/$p/environ 2>/dev/null && kill $p
done
sleep 0.7; rm -f /work/outside/p9-setup/irda/* 2>/dev/null; true
