W=/work/outside/p9-tools
DNUM=${DNUM:-81}
mkdir -p $W/home $W/cfg $W/data $W/cache $W/run $W/state $W/irda; chmod 700 $W/run
export HOME=$W/home XDG_CONFIG_HOME=$W/cfg XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/run XDG_STATE_HOME=$W/state FATHOMLOG_IRDA_DIR=$W/irda DISPLAY=:$DNUM
B=${B:-/work/outside/bin}
K="PRAGMA key='Kq7Rw2Nf8Lz4'; PRAGMA cipher_page_size=4096;"
sq(){ sqlcipher "$1" "$K $2" | grep -v '^ok$'; }
