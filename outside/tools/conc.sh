#!/bin/bash
cd ${OUTSIDE:-/tmp/fathomlog-outside}/tools/w; . ../env.sh
$B/printpdf --dcsim 17 --report settings --dump c17.pdf > c17.json 2> c17.err & p1=$!
$B/printpdf --dcsim 18 --report settings --dump c18.pdf > c18.json 2> c18.err & p2=$!
wait $p1; echo "17 rc=$?"; wait $p2; echo "18 rc=$?"
ls -la c17.* c18.*; grep -hv propagateSize c17.err c18.err | head
ls -la $FATHOMLOG_IRDA_DIR
