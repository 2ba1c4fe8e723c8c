#!/bin/bash
# wizard.sh : from the Software page with a firmware imported, press >> and walk the wizard to Continue
. /work/outside/p9-setup/env.sh
xdotool mousemove 473 287 click 1; sleep 1.5
xdotool mousemove 545 206 click 1; xdotool type "742"; xdotool mousemove 721 206 click 1; sleep 0.5
xdotool mousemove 730 448 click 1; sleep 0.7
xdotool mousemove 301 403 click 1; sleep 0.3; xdotool mousemove 730 448 click 1; sleep 0.5
xdotool mousemove 730 448 click 1; sleep 0.5; xdotool mousemove 730 448 click 1
