#!/usr/bin/env bash
# Takes the user guide's screenshots from the running program under a virtual X server:
#   tools/guideshots/guideshots.sh BIN_DIR [GUIDE_IMAGES_DIR]
# BIN_DIR is the build's bin folder (with Fathomlog and the demo logbook); the pictures go to
# help/guide/images by default. Needs xvfb-run, xdotool and ImageMagick's import. Each window is
# opened by its menu keys, shot, and closed with Escape; F1 on the options window is shot whole to
# F1_SHOT (default /tmp/f1-options.png). Look at the pictures before committing.
set -euo pipefail
if [ -z "${GUIDESHOTS_INNER:-}" ]; then
    here=$(cd "$(dirname "$0")" && pwd)
    bin=$(cd "${1:?usage: guideshots.sh BIN_DIR [GUIDE_IMAGES_DIR]}" && pwd)
    out=$(mkdir -p "${2:-$here/../../help/guide/images}" && cd "${2:-$here/../../help/guide/images}" && pwd)
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
    GUIDESHOTS_INNER=1 HOME=$home XDG_CONFIG_HOME=$home/.config XDG_RUNTIME_DIR=$home/run \
        xvfb-run -a -s "-screen 0 1280x900x24" "$0" "$bin" "$out"
    exit
fi
bin=$1 out=$2
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$HOME/Documents" # the first start puts the demo logbook there

"$bin/Fathomlog" -rms &
program=$!
trap 'kill $program 2>/dev/null || true' EXIT
main=$(xdotool search --sync --onlyvisible --name ' - Fathomlog' | head -1)
sleep 3 # the first start places the demo logbook and fills the list

shot() { # window-title file
    local id
    id=$(xdotool search --sync --onlyvisible --name "$1" | head -1)
    sleep 1
    import -window "$id" "$out/$2"
}
keys() { xdotool windowfocus "$main" key --delay 200 "$@"; } # no window manager: focus, not activate

keys alt+w v; sleep 1 # the Dive Table and the dive window side by side
import -window "$main" "$out/main-window.png"
keys alt+d s; shot '^Select$' select.png; xdotool key Escape
keys alt+o o; shot '^Program Options$' program-options.png
# F1 on the options window: the guide's page in the browser, or where the guide lies.
xdotool key F1; sleep 2; import -window root "${F1_SHOT:-/tmp/f1-options.png}"
xdotool key Return; sleep 1; xdotool key Escape; sleep 1
keys alt+o u; shot '^Set Units$' units.png; xdotool key Escape
keys alt+l p; shot '^Print$' print-dialog.png; xdotool key Escape
echo "guideshots: pictures in $out"
