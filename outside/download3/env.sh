W=/work/outside/p9-download
export HOME=$W/home XDG_CONFIG_HOME=$W/config XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/runtime XDG_STATE_HOME=$W/state FATHOMLOG_IRDA_DIR=$W/irda DISPLAY=:87
B=${B:-${BIN:-/work/outside/bin}}
