#!/usr/bin/env python3
"""A second, deliberately plain implementation of the COMPRESS/EXPAND "SZDD" format.

Used by the tests to check the program's codec from the outside:
    lz_reference.py expand IN OUT
    lz_reference.py compress IN OUT
    lz_reference.py census IN     counts the kinds of item in a compressed file

Layout: 8 magic bytes, the mode 'A', the last character of the original name,
the expanded length (32-bit little endian); then groups of a flag byte (bit 0
first) and up to eight items. A set bit is a literal byte; a clear bit is a
reference of two bytes: position = b0 | (b1 & 0xF0) << 4, length = (b1 & 0x0F) + 3,
read from a 4096-byte ring that starts filled with spaces and whose write
position starts at 4096 - 16. Exits 1 with a message on any malformed input.
"""
import os
import sys

MAGIC = b"SZDD\x88\xf0\x27\x33"
RING = 4096
START = RING - 16
MIN_MATCH = 3
MAX_MATCH = 18
CHAIN_LIMIT = 256


class Malformed(Exception):
    pass


def tally(census, kind):
    if census is not None:
        census[kind] = census.get(kind, 0) + 1


def expand(data, census=None):
    if len(data) < 14 or data[:8] != MAGIC:
        raise Malformed("not an SZDD file")
    if data[8] != ord("A"):
        raise Malformed("unknown mode %r" % chr(data[8]))
    expected = int.from_bytes(data[10:14], "little")
    ring = bytearray(b" " * RING)
    pos = START
    out = bytearray()
    i = 14
    while i < len(data):
        flags = data[i]
        i += 1
        for bit in range(8):
            if i >= len(data):
                break
            if flags & (1 << bit):
                c = data[i]
                i += 1
                out.append(c)
                ring[pos] = c
                pos = (pos + 1) % RING
                tally(census, "literal")
            else:
                if i + 1 >= len(data):
                    raise Malformed("reference cut short at byte %d" % i)
                b0, b1 = data[i], data[i + 1]
                i += 2
                src = b0 | ((b1 & 0xF0) << 4)
                length = (b1 & 0x0F) + MIN_MATCH
                tally(census, "reference")
                distance = (pos - src) % RING
                if 0 < distance < length:
                    tally(census, "overlapping")
                if distance == 0:
                    tally(census, "farthest")
                if src + length > RING:
                    tally(census, "wrapping")
                if (src - START) % RING >= len(out):
                    tally(census, "blank")
                if length == MAX_MATCH:
                    tally(census, "longest")
                for k in range(length):
                    # Byte by byte: a reference may read what it has just written.
                    c = ring[(src + k) % RING]
                    out.append(c)
                    ring[pos] = c
                    pos = (pos + 1) % RING
    if len(out) != expected:
        raise Malformed("header says %d bytes, data gives %d" % (expected, len(out)))
    return bytes(out)


def compress(data, name_char):
    # Think of the input as following 4096 spaces: the ring then always holds the
    # last 4096 bytes of that stream, and stream byte j sits at ring slot (j - 16) % 4096.
    stream = b" " * RING + data
    chains = {}
    out = bytearray(MAGIC)
    out += b"A"
    out.append(name_char)
    out += len(data).to_bytes(4, "little")

    def remember(j):
        if j + MIN_MATCH <= len(stream):
            chains.setdefault(stream[j:j + MIN_MATCH], []).append(j)

    for j in range(RING):
        remember(j)

    group = bytearray()
    flags = 0
    count = 0
    here = RING
    while here < len(stream):
        limit = min(MAX_MATCH, len(stream) - here)
        best_len, best_src = 0, 0
        if limit >= MIN_MATCH:
            candidates = chains.get(stream[here:here + MIN_MATCH], [])
            checked = 0
            for j in reversed(candidates):
                if j < here - RING:
                    break
                checked += 1
                if checked > CHAIN_LIMIT:
                    break
                n = 0
                while n < limit and stream[j + n] == stream[here + n]:
                    n += 1
                if n > best_len:
                    best_len, best_src = n, j
                    if n == limit:
                        break
        if best_len >= MIN_MATCH:
            slot = (best_src - 16) % RING
            group.append(slot & 0xFF)
            group.append(((slot >> 4) & 0xF0) | (best_len - MIN_MATCH))
            step = best_len
        else:
            flags |= 1 << count
            group.append(stream[here])
            step = 1
        for j in range(here, here + step):
            remember(j)
        here += step
        count += 1
        if count == 8:
            out.append(flags)
            out += group
            group, flags, count = bytearray(), 0, 0
    if count:
        out.append(flags)
        out += group
    return bytes(out)


def main(argv):
    if argv[1:2] == ["census"] and len(argv) == 3:
        census = {}
        with open(argv[2], "rb") as f:
            try:
                expand(f.read(), census)
            except Malformed as e:
                sys.stderr.write("lz_reference: %s\n" % e)
                return 1
        print(" ".join("%s=%d" % kv for kv in sorted(census.items())))
        return 0
    if len(argv) != 4 or argv[1] not in ("expand", "compress"):
        sys.stderr.write("usage: lz_reference.py expand|compress IN OUT | census IN\n")
        return 2
    with open(argv[2], "rb") as f:
        data = f.read()
    try:
        if argv[1] == "expand":
            result = expand(data)
        else:
            base = os.path.basename(argv[2])
            last = base[-1:].encode("latin-1", "replace") if base else b"\0"
            result = compress(data, last[0] if last else 0)
    except Malformed as e:
        sys.stderr.write("lz_reference: %s\n" % e)
        return 1
    with open(argv[3], "wb") as f:
        f.write(result)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
