# extract.sh LOGBOOK DIVENUMBER PREFIX : writes PREFIX.log PREFIX.prof and prints type
. ${OUTSIDE:-/tmp/fathomlog-outside}/tools5/env.sh
h=$(sqlcipher "$1" "$K select hex(Log)||'|'||hex(Profile)||'|'||DiveComputerType from Dives where DiveNumber=$2 limit 1;" | grep -v '^ok$')
echo "${h%%|*}" | xxd -r -p > "$3.log"; r=${h#*|}; echo "${r%%|*}" | xxd -r -p > "$3.prof"; echo "${r##*|}"
