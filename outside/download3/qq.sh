#!/bin/bash
# qq.sh LOGBOOK SQL   like q.sh but .mode insert Dives (blobs as hex)
printf "PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\n.mode insert Dives\n.headers on\n%s\n" "$2" | sqlcipher "$1" 2>&1 | grep -v '^ok$'
