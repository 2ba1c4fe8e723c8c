#!/bin/sh
sqlcipher "$1" <<X
PRAGMA key = 'Kq7Rw2Nf8Lz4';
PRAGMA cipher_page_size = 4096;
.headers on
$2
X
