#!/bin/bash
# fuzzexp.sh BIN_DIR [N] : flips bytes of a dive's Log/Profile blobs in a logbook and runs dl7export, xlsxexport, printpdf profile, diveviewdump; prints crashes/hangs
B=${1:?bin dir}; N=${2:-100}; T=$(cd "$(dirname "$0")" && pwd); W=$T/wf; rm -rf "$W"; mkdir -p "$W"; cd "$W"
export HOME=$W/home XDG_CONFIG_HOME=$W/cfg XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/run XDG_STATE_HOME=$W/state FATHOMLOG_IRDA_DIR=$W/irda QT_QPA_PLATFORM=offscreen
K="PRAGMA key='Kq7Rw2Nf8Lz4'; PRAGMA cipher_page_size=4096;"
$B/mklogbook data/schema.sql tmpl.flb && $B/mkdemo tmpl.flb Demo.flb $B >/dev/null
declare -A rcs
for ((k=0;k<N;k++)); do
  n=$((RANDOM%8+1)); col=$([ $((RANDOM%2)) = 0 ] && echo Log || echo Profile)
  len=$(sqlcipher Demo.flb "$K select length($col) from Dives where DiveNumber=$n;" | grep -v '^ok$')
  off=$((RANDOM % len)); val=$(printf '%02x' $((RANDOM%256)))
  cp Demo.flb F.flb
  sqlcipher F.flb "$K update Dives set $col = substr($col,1,$off) || x'$val' || substr($col,$((off+2))) where DiveNumber=$n;" > /dev/null
  for c in "dl7export --level 1 --clock 2026-03-14T12:00:00 --zone 0 --install-id 123456789012 F.flb o.zxu $n" "xlsxexport F.flb o.xlsx $n" "printpdf F.flb --report profile --dive $n o.pdf" "diveviewdump F.flb $n --cursor 50"; do
    rm -f o.xlsx; timeout 30 $B/$c > /dev/null 2> err; rc=$?; t=${c%% *}; rcs[$t:$rc]=$((rcs[$t:$rc]+1))
    if [ $rc -gt 2 ]; then cp F.flb crash.$k.flb; echo "$t dive $n $col off=$off val=$val rc=$rc $(head -c 200 err)"; fi
  done
done
for k in "${!rcs[@]}"; do echo -n "$k=${rcs[$k]} "; done; echo
