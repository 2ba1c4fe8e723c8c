#!/bin/bash
# q.sh "SQL" [db]
DB=${2:-${OUTSIDE:-/tmp/fathomlog-outside}/editor2/home/Documents/My Logbooks/Demo.flb}
printf "PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\n.headers on\n%s\n" "$1" | sqlcipher "$DB" 2>&1 | grep -v '^ok$'
