#!/bin/bash
# readers.sh BIN LOGBOOK OUTDIR STOPFILE : loop tool readers on LOGBOOK until STOPFILE exists; one line per run
B=$1; L=$2; O=$3; S=$4; mkdir -p $O; echo '{"Number":{}}' > $O/all.json; n=0
while [ ! -e $S ]; do n=$((n+1))
 a=$($B/logstats $L 2>&1); ra=$?; ca=$(echo "$a" | python3 -c 'import json,sys
try:
  j=json.load(sys.stdin); print(j["Logbook"][0]["Dive Count"])
except Exception as e: print("ERR")' 2>/dev/null)
 d=$($B/divesel $L $O/all.json 2>&1); rd=$?; cd_=$(echo "$d" | grep -c '^[0-9]')
 rm -f $O/x.xlsx; x=$($B/xlsxexport $L $O/x.xlsx 1 2>&1); rx=$?
 rm -f $O/d.zxu; y=$($B/dl7export --level 1 --clock 2026-03-14T12:00:00 --zone 0 --install-id 123456789012 $L $O/d.zxu 1 2>&1); ry=$?
 echo "$n $(date +%T.%N|cut -c1-12) logstats rc=$ra n=$ca | divesel rc=$rd n=$cd_ $(echo "$d"|grep -v '^[0-9]'|head -1) | xlsx rc=$rx $(echo $x|head -c 150) | dl7 rc=$ry $(echo $y|head -c 150)"
 [ $ra != 0 ] && echo "   LS: $(echo "$a"|head -3|tr '\n' ' ')"
done
