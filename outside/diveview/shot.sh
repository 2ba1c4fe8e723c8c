#!/bin/bash
# shot.sh name [crop geometry] [scale]
. ${OUTSIDE:-/tmp/fathomlog-outside}/diveview/env.sh
${XSESSION:-/work/shared/tools/xsession} shot 37 $W/shots/$1.png
[ -n "$2" ] && convert $W/shots/$1.png -crop $2 ${3:+-scale $3%} $W/shots/$1c.png
exit 0
