#!/bin/bash
# trunc2.sh BIN : like trunc.sh with delays inside each tool's run time and two cut sizes
B=${1:-/work/outside/bin}; cd /work/outside/p9-tools/tr; . ../env.sh; B=${1:-$B}; ulimit -v 4000000
C="--clock 2026-03-14T12:00:00 --zone 0 --install-id 123456789012"; echo '{"Number":{}}' > all.json
t(){ local name=$1 d=$2 sz=$3; shift 3; cp src.flb T.flb; rm -f out.*; ( "$@" > o.out 2> o.err; echo $? > o.rc ) & sleep $d; truncate -s $sz T.flb; wait 2>/dev/null
  printf '%-12s d=%-4s size=%-8s rc=%-4s out=%s | err=%s\n' $name $d $sz "$(cat o.rc)" "$(head -c 50 o.out | tr '\n' ' ')" "$(head -c 200 o.err | tr '\n' ' ')"; }
for sz in 2000000 9000000; do
 for d in 2 8 14; do t dl7export $d $sz $B/dl7export --level 1 $C T.flb out.zxu; done
 for d in 0.3 0.6; do t printpdf-lb $d $sz $B/printpdf T.flb --report logbook out.pdf; done
 for d in 0.15 0.25; do t printpdf-st $d $sz $B/printpdf T.flb --report statistics out.pdf; done
 for d in 0.08 0.12; do t logstats $d $sz $B/logstats T.flb; t divesel $d $sz $B/divesel T.flb all.json; t diveview $d $sz $B/diveviewdump T.flb 1500 --cursor 100; done
 for d in 0.2 0.4; do t mkbigbook $d $sz $B/mkbigbook T.flb out.flb 3000; done
 for d in 0.5 1.0; do t mkwidebook $d $sz $B/mkwidebook T.flb out.flb; done
 for d in 1.2 2.0; do t xlsxexport $d $sz $B/xlsxexport T.flb out.xlsx $(seq 1 300); done
done
