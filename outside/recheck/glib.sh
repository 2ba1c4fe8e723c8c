# glib.sh: the settings window helpers of settings3/lib.sh, working in g/ (genv.sh) on display 46
. ${OUTSIDE:-/tmp/fathomlog-outside}/recheck/genv.sh
. ${OUTSIDE:-/tmp/fathomlog-outside}/settings3/lib.sh   # keeps W, BIN; sets DISPLAY=:43
. ${OUTSIDE:-/tmp/fathomlog-outside}/recheck/genv.sh
shot() { ${XSESSION:-xsession} shot 46 $W/shots/$1.png; }
