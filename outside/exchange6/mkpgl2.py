#!/usr/bin/env python3
# mkpgl2.py OUT : Pelagrin logbook with profiles of plain kind, kind F, kind A, and a long one (N>660)
import struct, sys
sys.path.insert(0, '/work/outside/p9-exchange')
from mkpgl import dive, book, day
def prof(depths, H=22, kindA=False, hdr=None):
    h = bytearray(hdr or bytes(H)); h[0]=80  # surface temp 20C
    for i in range(1,9): h[2*i-1]=0; h[2*i]=0x0a   # PN ~0.625
    w = lambda d: struct.pack('>H', (int(round(d/10.0*64))<<6) & 0xffc0)   # depth m -> 1/64 bar
    out = bytes(h); i = 0
    while i + 3 <= len(depths):
        out += w(depths[i]) + w(depths[i+1]) + w(depths[i+2]) + bytes([0x10]) + (bytes([32]) if kindA else b'')
        i += 3
    return out
def shape(mx, n):
    return [min(mx, 1 + k*2.0) if k < n//2 else max(0.5, mx - (k-n//2)*2.0) for k in range(n)]
if __name__ == '__main__':
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 0
    D = [
     dive(day(2005,6,1), 600, 'Elba', 'Enfola', 1, 65535, 1, 2250, 4, 1200, 2000, 20, 1800, 15000, 4|128, 1, '', 'Anna', 'plain', 0, 1, 0, 0x00, 0, prof(shape(20.0, 60))),
     dive(day(2005,6,1), 720, 'Elba', 'Enfola', 1, 90, 1, 2250, 4, 1200, 3000, 25, 1800, 15000, 4|128|256, 1, '', 'Anna', 'kindF', 0, 2, 0, 0xF0, 0, prof(shape(30.0, 75), H=24)),
     dive(day(2005,6,2), 600, 'Elba', 'Enfola', 1, 1000, 1, 2250, 4, 1200, 1500, 30, 1800, 15000, 4|128|512, 1, '', 'Anna', 'kindA', 0, 3, 0, 0xA0, 0, prof(shape(15.0, 90), H=25, kindA=True)),
    ]
    if n: D.append(dive(day(2005,6,3), 600, 'Elba', 'Long', 1, 1000, 1, 2250, 4, 1200, 1500, 250, 1800, 15000, 4|128, 1, '', '', 'long', 0, 4, 0, 0x00, 0, prof(shape(15.0, n))))
    open(sys.argv[1], 'wb').write(book(D))
