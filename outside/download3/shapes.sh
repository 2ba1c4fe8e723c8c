#!/bin/bash
# shapes.sh BIN  (Fathomlog running on display DNUM, default 57, with an open logbook; uses download/drv.sh and q.sh)
# New logbook per shape, download, then compare what is stored with the image.
# Needs ring19.img (ring-ordered memory, model 19) and clk20.img (counters later than the clock, model 20) here,
# made with download/mkimg.py or mkimg2.py.
O=${OUTSIDE:-/tmp/fathomlog-outside}; B=${1:-${BIN:-build/debug/bin}}; cd $O/download2; AREA=download2; . $O/download/drv.sh
# 1. ring-ordered memory into an empty logbook: how the dives are numbered (1..5 or 3..7)
newbook ring; sim ring --model 19 --serial 1999 --memory ring19.img >/dev/null; do_transfer ring y; kill $SIMPID
$O/download/q.sh "$(BK ring)" "select DiveNumber, DiveTimeCounter, datetime(Date+Immersion+2415018.5) from Dives order by DiveNumber;"
# 2. counters later than the computer's clock (clock reset), model 20: dated 1958/1985
newbook clock; sim clock --model 20 --serial 2022 --memory clk20.img --clock "2000-01-01 00:30" >/dev/null; do_transfer clock y; kill $SIMPID
$O/download/q.sh "$(BK clock)" "select DiveNumber, DiveTimeCounter, datetime(Date+Immersion+2415018.5) from Dives order by DiveNumber;"
# 3. field-by-field check of every stored block against the model table
python3 fields.py "$HOME/Documents/My Logbooks/"*.flb
