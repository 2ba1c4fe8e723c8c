#!/bin/bash
# lzedge.sh BIN : lzfile -c/-x round trips (and msexpand/mscompress) at sizes around its block edges
B=${1:?bin}; cd ${OUTSIDE:-/tmp/fathomlog-outside}/tools5/lz; export QT_QPA_PLATFORM=offscreen; ulimit -v 4000000
bad=0; n=0
for kind in rand rep zero text; do
for s in 0 1 2 3 15 16 17 18 19 20 4077 4078 4079 4080 4094 4095 4096 4097 4098 8191 8192 8193 12288 65535 65536 65537 131072; do
 case $kind in rand) head -c $s /dev/urandom > in;; zero) head -c $s /dev/zero > in;; rep) yes 'abcdefghij' | head -c $s > in;; text) python3 -c "import random,sys; random.seed($s); sys.stdout.write(''.join(random.choice('ab ') for _ in range($s)))" > in;; esac
 rm -f c x m mx; $B/lzfile -c in c 2>e1; r1=$?; $B/lzfile -x c x 2>e2; r2=$?; msexpand < c > mx 2>/dev/null; r3=$?
 rm -f in_; mscompress in 2>/dev/null; mv in_ m; rm -f x2; $B/lzfile -x m x2 2>e3; r4=$?
 n=$((n+1)); ok=1; cmp -s in x || ok=0; cmp -s in mx || ok=0; cmp -s in x2 || ok=0
 [ $r1$r2$r4 = 000 ] || ok=0
 if [ $ok = 0 ]; then bad=$((bad+1)); echo "BAD $kind $s rc=$r1/$r2/$r3/$r4 sizes c=$(stat -c%s c 2>/dev/null) x=$(stat -c%s x 2>/dev/null) mx=$(stat -c%s mx) x2=$(stat -c%s x2 2>/dev/null) $(cat e1 e2 e3 | head -c 200)"; fi
done; done; echo "$n cases, $bad bad"
