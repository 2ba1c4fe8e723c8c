#!/usr/bin/env bash
# Pictures of every window of Fathomlog and ZenthraSetup at its first size and at its smallest,
# each page in turn, as the layout check sees them offscreen:
#   tools/guideshots/layoutshots.sh BUILD_DIR [OUT_DIR]
# BUILD_DIR is a build with tests (its tests/ folder holds layout_check_tests and
# setup_layout_tests); the pictures go to OUT_DIR (default /tmp/layoutshots), named
# <window>-<width>x<height>[-<tabs>-<page>].png. Look at them before committing a layout change.
set -euo pipefail
build=$(cd "${1:?usage: layoutshots.sh BUILD_DIR [OUT_DIR]}" && pwd)
out=$(mkdir -p "${2:-/tmp/layoutshots}" && cd "${2:-/tmp/layoutshots}" && pwd)
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p -m 700 "$home/run"
status=0
for test in layout_check_tests setup_layout_tests; do
    FL_LAYOUT_SHOTS=$out FL_BIN_DIR=$build/bin QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
        LC_ALL=C.UTF-8 HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/run \
        "$build/tests/$test" || status=1
done
echo "layoutshots: $(ls "$out" | wc -l) pictures in $out"
exit $status
