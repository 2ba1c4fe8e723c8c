#!/bin/bash
# trunc.sh BIN : each reader of a 408-dive logbook while another process truncates the logbook mid-run; status and message
B=${1:-/work/outside/bin}; cd /work/outside/p9-tools/tr; . ../env.sh; B=${1:-$B}; ulimit -v 4000000
[ -f src.flb ] || $B/mkbigbook ../Demo.flb src.flb 2000 >/dev/null
C="--clock 2026-03-14T12:00:00 --zone 0 --install-id 123456789012"; echo '{"Number":{}}' > all.json
t(){ local name=$1 d=$2 sz=$3; shift 3; cp src.flb T.flb; rm -f out.*; ( "$@" > o.out 2> o.err; echo $? > o.rc ) & sleep $d; truncate -s $sz T.flb; wait
  printf '%-12s d=%-4s size=%-8s rc=%-4s out=%s | err=%s\n' $name $d $sz "$(cat o.rc)" "$(head -c 60 o.out | tr '\n' ' ')" "$(head -c 230 o.err | tr '\n' ' ')"; }
for d in ${DS:-0.1 0.4}; do for sz in ${SZ:-2000000}; do
 t xlsxexport $d $sz $B/xlsxexport T.flb out.xlsx $(seq 1 300)
 t dl7export $d $sz $B/dl7export --level 1 $C T.flb out.zxu
 t printpdf-lb $d $sz $B/printpdf T.flb --report logbook out.pdf
 t printpdf-st $d $sz $B/printpdf T.flb --report statistics out.pdf
 t logstats $d $sz $B/logstats T.flb
 t divesel $d $sz $B/divesel T.flb all.json
 t mkbigbook $d $sz $B/mkbigbook T.flb out.flb 3000
 t mkwidebook $d $sz $B/mkwidebook T.flb out.flb
 t diveview $d $sz $B/diveviewdump T.flb 1500 --cursor 100
done; done
