W=/work/outside/p9-exchange
DNUM=${DNUM:-82}
export HOME=$W/home XDG_CONFIG_HOME=$W/cfg XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/run XDG_STATE_HOME=$W/state DISPLAY=:$DNUM
B=${B:-/work/outside/bin}
q(){ sqlcipher "$1" <<EOQ
PRAGMA key = 'Kq7Rw2Nf8Lz4';
PRAGMA cipher_page_size = 4096;
$2
EOQ
}
