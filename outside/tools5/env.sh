P=${OUTSIDE:-/tmp/fathomlog-outside}/tools5
mkdir -p $P/home $P/cfg $P/data $P/cache $P/run $P/state $P/irda; chmod 700 $P/run
export HOME=$P/home XDG_CONFIG_HOME=$P/cfg XDG_DATA_HOME=$P/data XDG_CACHE_HOME=$P/cache XDG_RUNTIME_DIR=$P/run XDG_STATE_HOME=$P/state FATHOMLOG_IRDA_DIR=$P/irda QT_QPA_PLATFORM=offscreen
B=${B:-/work/outside/bin}
K="PRAGMA key='Kq7Rw2Nf8Lz4'; PRAGMA cipher_page_size=4096;"
C="--clock 2026-03-14T12:00:00 --zone 0 --install-id 123456789012"
sq(){ sqlcipher "$1" "$K $2" | grep -v '^ok$'; }
PY=/usr/bin/python3
