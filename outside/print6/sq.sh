#!/bin/bash
# sq.sh LOGBOOK "SQL"
printf "PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\n.headers on\n.mode list\n%s\n" "$2" | sqlcipher "$1" | grep -a -v '^ok$'
