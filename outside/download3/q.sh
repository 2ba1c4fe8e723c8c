#!/bin/bash
# q.sh LOGBOOK [SQL]  read a logbook with sqlcipher
db=$1; sql=${2:-"SELECT DiveNumber, DiveComputerType, DiveComputerNumber, DiveTimeCounter, Date, Immersion, MaxDepth, DiveTime FROM Dives ORDER BY DiveNumber;"}
printf "PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\n.mode list\n.headers on\n%s\n" "$sql" | sqlcipher "$db" 2>&1 | grep -v '^ok$'
