#!/bin/bash
# holdread.sh LOGBOOK SECONDS  hold a read transaction (SHARED lock) on the logbook for SECONDS
( printf "PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\nBEGIN;\nSELECT count(*) FROM Dives;\n"; sleep $2; printf "COMMIT;\n" ) | sqlcipher "$1"
