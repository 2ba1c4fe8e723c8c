# fuzz.sh TOOLCMD-with-@ FILE  : truncations and bit flips; prints unusual exits
tool="$1"; src="$2"; n=${3:-300}; out=${4:-fz}
sz=$(stat -c %s "$src"); declare -A rcs
for ((L=0; L<sz; L+= (sz>600? sz/300 : 1))); do head -c $L "$src" > $out/cut; cmd=${tool//@/$out/cut}; timeout 20 bash -c "$cmd" >/dev/null 2>$out/err; rc=$?; rcs[cut$rc]=$((rcs[cut$rc]+1)); if [ $rc -gt 2 ]; then echo "CUT L=$L rc=$rc $(head -c 300 $out/err)"; fi; done
for ((k=0;k<n;k++)); do cp "$src" $out/flip; off=$((RANDOM*32768+RANDOM)); off=$((off % sz)); bit=$((RANDOM%8)); b=$(xxd -p -s $off -l 1 $out/flip); nb=$(printf '%02x' $((0x$b ^ (1<<bit)))); printf "\\x$nb" | dd of=$out/flip bs=1 seek=$off conv=notrunc 2>/dev/null; cmd=${tool//@/$out/flip}; timeout 20 bash -c "$cmd" >/dev/null 2>$out/err; rc=$?; rcs[flip$rc]=$((rcs[flip$rc]+1)); if [ $rc -gt 2 ]; then cp $out/flip $out/crash.$k; echo "FLIP off=$off bit=$bit rc=$rc $(head -c 300 $out/err)"; fi; done
for k in "${!rcs[@]}"; do echo -n "$k:${rcs[$k]} "; done; echo
