#!/usr/bin/env python3
# mkpgl.py OUT : writes a Pelagrin logbook from the dive list below
import struct, sys, datetime
def day(y, m, d):
    # day 109573 = 1 Jan 1900; file writes 2000-2049 as 1900-1949
    if 2000 <= y <= 2049: y -= 100
    return 109573 + (datetime.date(y, m, d) - datetime.date(1900, 1, 1)).days if y >= 1900 else None
def s(t):
    b = t.encode('cp1252', 'replace'); return bytes([len(b)]) + b
def dive(date, imm, loc='', site='', rng=1, intv=65535, weather=0, air=32767, suit=0, tank=32767, maxd=32767, dtime=65535, mint=32767, used=65535, tod=0, act=0, other='', buddy='', rem='', alarms=0, num=1, did=0, flags=0, nz=0, prof=b''):
    r = struct.pack('<HiH', 160, date, imm) + s(loc) + s(site) + struct.pack('<BHBhBhhHhHHH', rng, intv, weather, air, suit, tank, maxd, dtime, mint, used, tod, act)
    r += s(other) + s(buddy) + s(rem) + struct.pack('<HHiHB B4sH', alarms, num, did, flags, 0, nz, b'\0'*4, len(prof)) + prof
    return r
def book(dives, dcn=123456):
    return struct.pack('<HiHI', 161, dcn, len(dives), 0) + b''.join(dives)
if __name__ == '__main__':
    D = [
     dive(day(2003,5,1), 600, 'Elba', 'Capo Enfola', 1, 65535, 1, 2250, 4, 1200, 2540, 45, 1800, 15000, 4|128, 1|16, 'Fotografie; night', 'Anna and Bob; carl', 'Rémarque – € œ', 0, 10, 0, 0, 130),
     dive(day(2003,5,1), 720, 'Elba', '', 2, 60, 2, 32767, 0, 32767, 32767, 65535, 32767, 65535, 0, 0, '', '', '', 0, 11, 0, 0, 0),
     dive(day(2003,5,2), 0, '', '', 0, 65535, 0, 32767, 0, 32767, 32767, 65535, 32767, 65535, 0, 0, '', '', '', 0, 12, 0, 0, 0),
     dive(day(2004,2,29), 1439, 'Ägypten', 'Ras Mohammed', 1, 90, 6, -550, 6, 1500, 4020, 60, 2210, 18000, 8|256, 2048, '', 'Dvořák Łukasz', 'x'*255, 0, 13, 777, 0, 5),
    ]
    open(sys.argv[1], 'wb').write(book(D))
