#!/bin/bash
# pick.sh PATH : type PATH into the open file dialog and press Return
. /work/outside/p9-setup/env.sh
sleep 0.5; xdotool key ctrl+a; xdotool type --delay 10 "$1"; sleep 0.2; xdotool key Return
