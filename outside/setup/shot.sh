#!/bin/bash
# shot.sh NAME  -> shots/NAME.png cropped to the active area 
. ${OUTSIDE:-/tmp/fathomlog-outside}/setup/env.sh
import -window root ${OUTSIDE:-/tmp/fathomlog-outside}/setup/shots/$1.png
if [ -n "$2" ]; then convert ${OUTSIDE:-/tmp/fathomlog-outside}/setup/shots/$1.png -crop $2 +repage ${OUTSIDE:-/tmp/fathomlog-outside}/setup/shots/$1.png; fi
