#!/usr/bin/env bash
# vanish.sh BIN MODEL N [dcsim opts]: computer leaves after N requests during the read; report windows, then try Write
BIN=${1:?bin}; M=$2; N=$3; shift 3
. /work/outside/p9-settings/lib.sh; cd $W
[ -n "$(SW)" ] && closew; unsim 2>/dev/null; sleep 4.5
sim $M --vanish-after $N "$@"; opensettings; sleep 8
echo "== N=$N windows"; wins | sort -u | grep -v 'Demo\|1x1'
for q in $(xdotool search --name '^Fathomlog$'); do xwininfo -id $q | grep -q 'IsViewable' && xwininfo -id $q | grep -q 'Width: *[34][0-9][0-9]' && { sshot msg-v$N $q; xdotool windowactivate --sync $q; xdotool key Return; sleep 0.5; }; done
if [ -n "$(SW)" ] && xwininfo -id $(SW) | grep -q IsViewable; then sshot v$N; echo "window still open"; fi
echo "requests: $(wc -l < logs/s.log)"
