P=${OUTSIDE:-/tmp/fathomlog-outside}/tools3
export HOME=$P/home XDG_CONFIG_HOME=$P/cfg XDG_DATA_HOME=$P/data XDG_CACHE_HOME=$P/cache XDG_RUNTIME_DIR=$P/run XDG_STATE_HOME=$P/state FATHOMLOG_IRDA_DIR=$P/irda QT_QPA_PLATFORM=offscreen
B=${B:-${BIN:-build/debug/bin}}
K="PRAGMA key='Kq7Rw2Nf8Lz4'; PRAGMA cipher_page_size=4096;"
