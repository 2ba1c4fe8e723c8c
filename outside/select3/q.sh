#!/bin/bash
# q.sh LOGBOOK "SQL"  -> runs SQL on the encrypted logbook
db=$1; shift
printf "PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\n.headers on\n.mode list\n%s\n" "$*" | sqlcipher "$db" | grep -v '^ok$'
