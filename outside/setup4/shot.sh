#!/bin/bash
# shot.sh NAME [WxH+X+Y] : the whole screen (or a crop of it) into shots/NAME.png
. /work/outside/p9-setup/env.sh
import -window root $W/shots/$1.png; [ -n "$2" ] && convert $W/shots/$1.png -crop $2 +repage $W/shots/$1.png
