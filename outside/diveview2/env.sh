DNUM=${DNUM:-58}
W=${OUTSIDE:-/tmp/fathomlog-outside}/diveview2
export HOME=$W/home XDG_CONFIG_HOME=$W/cfg XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/run XDG_STATE_HOME=$W/state FATHOMLOG_IRDA_DIR=$W/irda DISPLAY=:$DNUM
B=${B:-${BIN:-build/debug/bin}}
K="PRAGMA key='Kq7Rw2Nf8Lz4'; PRAGMA cipher_page_size=4096;"
