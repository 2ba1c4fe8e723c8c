#!/bin/bash
# findings.sh BINDIR : reproduces the printpdf findings of pass 5 (print) under ulimit -v 4000000, in ./fnd (own config)
B=${1:?bin}; T=$(cd "$(dirname "$0")" && pwd); R=$T/fnd; rm -rf $R; mkdir -p $R/cfg/Fathomlog $R/run; chmod 700 $R/run
export HOME=$R XDG_CONFIG_HOME=$R/cfg XDG_RUNTIME_DIR=$R/run XDG_DATA_HOME=$R XDG_CACHE_HOME=$R XDG_STATE_HOME=$R QT_QPA_PLATFORM=offscreen
ulimit -v 4000000
$B/mkdemo $B/FLLog.cfg $R/demo.flb $B >/dev/null
paper(){ printf '[Print]\nFormName="%s"\nPaperSize=%s\nOrientation=%s\nPaperWidth=%s\nPaperLength=%s\n' "$1" "$2" "$3" "$4" "$5" > $R/cfg/Fathomlog/Fathomlog.ini; }
run(){ m=$($B/printpdf "$@" 2>&1 >/dev/null); echo "  rc=$? ${m#printpdf: }"; }
echo "F1 profile, landscape: A4 prints, B4/A3 refused"
for p in "A4 9" "B4 12" "A3 8"; do set -- $p; paper " $1" $2 1 "" ""; echo -n "$1 landscape:"; run $R/demo.flb --report profile --dive 8 $R/p-$1.pdf; done
echo "F2 the least sheet named is refused / smaller than the paper"
for s in "40 20" "28 10" "420 301"; do set -- $s; paper " Custom" 256 0 $(($1*10)) $(($2*10)); echo -n "custom $1x$2:"; run $R/demo.flb --report profile --dive 8 $R/p.pdf; done
echo "F3 logbook list on 38 x 214 (accepted): items printed"
paper " Custom" 256 0 380 2140; $B/printpdf $R/demo.flb --report logbook --dump $R/l.pdf > $R/l.json; python3 -c "
import json;d=json.load(open('$R/l.json'));print('  ',[(i['item'],i['text'][:40].replace(chr(10),'|')) for i in d])"
echo "F5 dive without computer: printpdf log page names 'Dive Computer: 0'"
cp $R/demo.flb $R/nc.flb; printf "PRAGMA key = 'Kq7Rw2Nf8Lz4';\nPRAGMA cipher_page_size = 4096;\nupdate Dives set DiveComputerType=0, DiveComputerNumber=NULL, Profile=NULL where DiveNumber=8;\n" | sqlcipher $R/nc.flb >/dev/null
paper " A4" 9 0 "" ""; $B/printpdf $R/nc.flb --report logpage --dive 8 --dump $R/nc.pdf | grep -o '"Dive Computer[^"]*"'
echo "F7 statistics on 45 x 297 mm: attribute names printed?"
paper " Custom" 256 0 450 2970; $B/printpdf $R/demo.flb --report statistics --dump $R/s.pdf > $R/s.json; python3 -c "
import json;d=json.load(open('$R/s.json'))
print('  Type rows:',[(i['item'],i['text']) for i in d if i['band']=='TypeRow' and i['kind']!='shape'])
print('  Type cell widths:',[round(i['right']-i['left'],1) for i in d if i['item']=='TypeCell'][:3])"
