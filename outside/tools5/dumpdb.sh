# dumpdb.sh LOGBOOK : every table's rows (hex for blobs), ordered
. ${OUTSIDE:-/tmp/fathomlog-outside}/tools5/env.sh
for t in $(sqlcipher "$1" "$K select name from sqlite_master where type='table' and name not like 'sqlite%' order by name;" | grep -v '^ok$'); do
 cols=$(sqlcipher "$1" "$K pragma table_info(\"$t\");" | grep -v '^ok$' | awk -F'|' '{printf "%squote(\"%s\")", (NR>1?"||\"|\"||":""), $2}')
 sqlcipher "$1" "$K select '$t'||'|'||$cols from \"$t\" order by 1;" | grep -a -v '^ok$'
done
