export W=${OUTSIDE:-/tmp/fathomlog-outside}/diveview
export HOME=${OUTSIDE:-/tmp/fathomlog-outside}/diveview/home XDG_CONFIG_HOME=${OUTSIDE:-/tmp/fathomlog-outside}/diveview/cfg XDG_DATA_HOME=${OUTSIDE:-/tmp/fathomlog-outside}/diveview/data XDG_CACHE_HOME=${OUTSIDE:-/tmp/fathomlog-outside}/diveview/cache XDG_RUNTIME_DIR=${OUTSIDE:-/tmp/fathomlog-outside}/diveview/run XDG_STATE_HOME=${OUTSIDE:-/tmp/fathomlog-outside}/diveview/data/state FATHOMLOG_IRDA_DIR=${OUTSIDE:-/tmp/fathomlog-outside}/diveview/irda DISPLAY=:37
export B=${B:-${BIN:-build/debug/bin}}
