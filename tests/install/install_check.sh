#!/usr/bin/env bash
# The installed program as a desktop sees it, and the Debian package installed and removed in a
# scratch root: install_check.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PATH=$PATH:/usr/sbin:/sbin
id=com.corvane.Fathomlog
fail() { echo "install_check: $*" >&2; exit 1; }

# A record whose day number is today's (UTC), whose version is the program's and whose folder is $2.
check_record() { # record-file expected-directory
    [ -f "$1" ] || fail "no installation record $1"
    local today=$((25569 + $(date -u +%s) / 86400))
    grep -Eq "^InstallationTime=($today|$((today - 1)))\.[0-9]{10}$" "$1" ||
        fail "bad installation time in $1: $(cat "$1")"
    grep -qx '\[2.0\]' "$1" || fail "no [2.0] group in $1"
    grep -qx 'Version=2.0301' "$1" || fail "bad version in $1"
    grep -qx "Directory=$2" "$1" || fail "bad directory in $1 (want $2)"
}

program_files=(Fathomlog ZenthraSetup libCalculate.so libOld.so FLLog.cfg FLIni.cfg Fathomlog.gif guide/index.html PgASC.TAB
               PgDoTox.TAB PgREAL.TAB PgFIKT.TAB)

# --- a plain install into a temporary prefix
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in "${program_files[@]}"; do
    [ -e "$prefix/lib/fathomlog/$f" ] || fail "not installed: lib/fathomlog/$f"
done
[ "$(readlink -f "$prefix/bin/fathomlog")" = "$(readlink -f "$prefix/lib/fathomlog/Fathomlog")" ] ||
    fail "bin/fathomlog does not lead to the program"
check_record "$prefix/lib/fathomlog/Fathomlog-installation.ini" "$prefix/lib/fathomlog/"

desktop=$prefix/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "appstreamcli refuses the metadata"

# The icon in every hicolor size, each a PNG of its own size.
[ -f "$prefix/share/icons/hicolor/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$png" ] || fail "no ${size} px icon"
    python3 - "$png" "$size" <<'PY' || fail "$png is not a ${size} px PNG"
import struct, sys
data = open(sys.argv[1], 'rb').read(24)
size = int(sys.argv[2])
ok = data[:8] == b'\x89PNG\r\n\x1a\n' and data[12:16] == b'IHDR' \
    and struct.unpack('>II', data[16:24]) == (size, size)
sys.exit(0 if ok else 1)
PY
done

# *.flb maps to the logbook type, and the logbook type to the program.
update-mime-database "$prefix/share/mime"
for glob in 'application/x-fathomlog-logbook:\*\.flb' \
            'application/x-fathomlog-compressed-logbook:\*\.fl_' \
            'application/x-roamwise-ce-logbook:\*\.asd'; do
    grep -Eq ":$glob(:|$)" "$prefix/share/mime/globs2" || fail "no MIME glob $glob"
done
update-desktop-database "$prefix/share/applications"
grep -Eq "^application/x-fathomlog-logbook=(.*;)?$id\.desktop" \
    "$prefix/share/applications/mimeinfo.cache" || fail "logbooks do not open with the program"
grep -qx 'Exec=fathomlog %f' "$desktop" || fail "the desktop entry does not pass the file"

# --- the package: installed and removed with dpkg in a scratch root
# A logbook template whose random salt reads as a font with "[" and ";" in its description must
# not reach the packager's file list as such (it then handed data files to dpkg-shlibdeps).
file_for_cpack=$(sed -n 's/^set(FILE_EXECUTABLE "\(.*\)")$/\1/p' "$build/packaging/PackagingConfig.cmake")
[ -x "$file_for_cpack" ] || fail "the packager's file program is not set"
printf '\367\131\006[a;b]x' >"$work/salted.cfg"
described=$("$file_for_cpack" "$work/salted.cfg")
case $described in
*'['* | *']'* | *';'*) fail "the packager's file description keeps list characters: $described" ;;
esac
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/package" \
    -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >/dev/null) || fail "cpack failed"
debs=("$work"/package/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb"
deb=${debs[0]}
[ "$(dpkg-deb --field "$deb" Package)" = fathomlog ] || fail "wrong package name"
dpkg-deb --contents "$deb" | grep -q 'Fathomlog-installation.ini' &&
    fail "the package carries an installation record of its build"

root=$work/root
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
# The scratch root has none of the libraries the package depends on: dpkg's warnings about them go
# to a log shown only on failure.
scratch_dpkg() {
    dpkg --root="$root" --log=/dev/null --force-not-root --force-depends \
        --force-script-chrootless "$@" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; return 1; }
}
scratch_dpkg --install "$deb" || fail "dpkg --install failed"
for f in "${program_files[@]}"; do
    [ -e "$root/usr/lib/fathomlog/$f" ] || fail "the package lacks lib/fathomlog/$f"
done
[ -f "$root/usr/share/applications/$id.desktop" ] || fail "the package lacks the desktop entry"
[ -L "$root/usr/bin/fathomlog" ] || fail "the package lacks bin/fathomlog"
check_record "$root/usr/lib/fathomlog/Fathomlog-installation.ini" /usr/lib/fathomlog/

scratch_dpkg --purge fathomlog || fail "dpkg --purge failed"
left=$([ ! -d "$root/usr" ] || find "$root/usr" ! -type d)
[ -z "$left" ] || fail "left after removal: $left"
[ ! -e "$root/usr/lib/fathomlog" ] || fail "lib/fathomlog left after removal"
echo "install_check: passed"
