. ${OUTSIDE:-/tmp/fathomlog-outside}/editor2/lib.sh
xdotool search --name "Demo.flb" windowactivate --sync; xdotool key alt+d; sleep 0.4; xdotool mousemove 398 245 click 1; xdotool search --sync --name '^Edit dive' >/dev/null; sleep 0.8
