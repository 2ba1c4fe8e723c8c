T=${OUTSIDE:-/tmp/fathomlog-outside}/tools
export HOME=$T/home XDG_CONFIG_HOME=$T/cfg XDG_DATA_HOME=$T/data XDG_CACHE_HOME=$T/cache XDG_RUNTIME_DIR=$T/run XDG_STATE_HOME=$T/state FATHOMLOG_IRDA_DIR=$T/irda QT_QPA_PLATFORM=offscreen
B=${B:-${OUTSIDE:-/tmp/fathomlog-outside}/tools/bin}
