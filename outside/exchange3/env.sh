W=${OUTSIDE:-/tmp/fathomlog-outside}/exchange3
export HOME=$W/home XDG_CONFIG_HOME=$W/cfg XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/run XDG_STATE_HOME=$W/state DISPLAY=:45
B=${B:-${BIN:-build/debug/bin}}
q(){ sqlcipher "$1" <<EOF
PRAGMA key = 'Kq7Rw2Nf8Lz4';
PRAGMA cipher_page_size = 4096;
$2
EOF
}
