W=/work/outside/p9-setup
export HOME=$W/home XDG_CONFIG_HOME=$W/fl/cfg XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/runtime XDG_STATE_HOME=$W/state FATHOMLOG_IRDA_DIR=$W/irda DISPLAY=:85
BIN=${BIN:-/work/outside/bin}
XSESSION=/work/shared/tools/xsession
