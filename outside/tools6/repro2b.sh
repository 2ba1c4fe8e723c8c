#!/bin/bash
# repro2b.sh BIN : a sqlcipher session holds L.flb in a write transaction (BEGIN IMMEDIATE, one change); each output writer is given
# L.flb (or a .png link to it) as output; then the session COMMITs. Meant: the writer refuses a logbook another program has locked
# (as palmimport/mkbigbook do). Shows the writer's status, what L.flb is then, and whether the session's committed change survives.
B=${1:-/work/outside/bin}; cd /work/outside/p9-tools; . ./env.sh; B=${1:-$B}; mkdir -p lk; cd lk
C="--clock 2026-03-14T12:00:00 --zone 0 --install-id 123456789012"
one(){ local name=$1; shift; cp ../Demo.flb L.flb; rm -f L.flb-journal; local f=$(mktemp -u /tmp/p9lk.XXXX); mkfifo $f; sqlcipher L.flb < $f > sq.out 2>&1 & local sp=$!; exec 3>$f
  echo "$K BEGIN IMMEDIATE; update Dives set Remarks='HELD' where DiveNumber=1; select 'READY';" >&3; for i in $(seq 50); do grep -q READY sq.out && break; sleep 0.1; done
  local pl=$($B/mkbigbook ../Demo.flb L.flb 2 2>&1 | grep -c locked)
  local o; o=$(timeout 5 "$@" 2>&1); local rc=$?
  echo "COMMIT; select 'COMMITTED:'||Remarks from Dives where DiveNumber=1;" >&3; exec 3>&-; wait $sp; rm -f $f
  printf '%-22s rc=%-3s (mkbigbook refused it as locked: %s) L.flb now: %-28s session: %s | on disk: %s\n' "$name" $rc $pl "$(file -b L.flb | cut -c1-28)" "$(grep -v '^ok$' sq.out | grep -v READY | tr '\n' ' ' | cut -c1-80)" "$(sqlcipher L.flb "$K select Remarks from Dives where DiveNumber=1;" 2>&1 | grep -v '^ok$' | head -1 | cut -c1-40)"; }
one dl7export $B/dl7export --level 1 $C ../Demo.flb L.flb 1
one printpdf $B/printpdf ../Demo.flb --report logbook L.flb
one lcdpng $B/lcdpng L.flb
one lzfile $B/lzfile -c ../Demo.flb L.flb
one mksplash $B/mksplash L.flb
one "dcsim --dump" $B/dcsim --model 17 --dump L.flb
ln -sf L.flb l.png; one "chartpng l.png->L.flb" $B/chartpng l.png
one xlsxexport $B/xlsxexport ../Demo.flb L.flb 1
one mkwidebook $B/mkwidebook ../Demo.flb L.flb
