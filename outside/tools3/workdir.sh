# workdir.sh: a fresh work folder $W (set by the caller) with its own HOME and XDG folders, the
# logbook key K, a fixed DL7 clock C, a template and the demo logbook made by the tools in $B, and a
# one-dive Palm file p.xml; the caller runs in $W.
rm -rf "$W"; mkdir -p "$W"; chmod 755 "$W"; cd "$W"
export HOME=$W/home XDG_CONFIG_HOME=$W/cfg XDG_DATA_HOME=$W/data XDG_CACHE_HOME=$W/cache XDG_RUNTIME_DIR=$W/run XDG_STATE_HOME=$W/state FATHOMLOG_IRDA_DIR=$W/irda QT_QPA_PLATFORM=offscreen
K="PRAGMA key='Kq7Rw2Nf8Lz4'; PRAGMA cipher_page_size=4096;"
C="--clock 2026-03-14T12:00:00 --zone 0 --install-id 123456789012"
PY=/usr/bin/python3
$B/mklogbook data/schema.sql tmpl.flb && $B/mkdemo tmpl.flb Demo.flb $B >/dev/null
printf '<?xml version="1.0"?>\n<UDDF>\n<dive id="q"><date><day>01</day><month>03</month><year>2024</year></date><time><hour>10</hour></time><dive_number>1</dive_number><dive_duration>2700</dive_duration><max_depth>18</max_depth></dive>\n</UDDF>\n' > p.xml; chmod 644 p.xml
