. ${OUTSIDE:-/tmp/fathomlog-outside}/exchange3/env.sh   # q LOGBOOK SQL
DNUM=${DNUM:-55}
W=${OUTSIDE:-/tmp/fathomlog-outside}/exchange4
export HOME=$W/home XDG_CONFIG_HOME=$W/cfg XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/run XDG_STATE_HOME=$W/state DISPLAY=:$DNUM
