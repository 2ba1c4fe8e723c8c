#!/usr/bin/env python3
# calc.py BINDIR: patch the pre-dive blocks of the demo dives (altitude class, tissue loads) and
# read profiledecode's no-stop at first reach of depths, desat and no-fly.
import sys, struct, subprocess, os
B = sys.argv[1] if len(sys.argv) > 1 else '/work/outside/bin'
W = os.environ.get('OUTSIDE', '/tmp/fathomlog-outside') + '/diveview3'
FAM = {  # dive: (type hex, tissue off, class off)
 1: ('11', 120, 42), 3: ('10', 60, 30), 4: ('12', 76, 38), 5: ('13', 84, 44),
 6: ('14', 68, 42), 7: ('18', 100, 56), 8: ('1C', 100, 56)}
def run(n, cls=None, loads=None, tmp=W+'/blk/tmp.bin', extra=()):
    t, to, co = FAM[n]
    b = bytearray(open(f'{W}/blk/b{n}.bin','rb').read())
    if cls is not None:
        struct.pack_into('<H', b, co, cls)
    if loads is not None:
        for i, l in enumerate(loads):
            struct.pack_into('<I', b, to + 4*i, int(round(l * 2**28)))
    open(tmp,'wb').write(b)
    out = subprocess.run([B+'/profiledecode','--type',t,*extra,tmp,f'{W}/blk/s{n}.bin'],capture_output=True,text=True)
    lines = out.stdout.splitlines()
    head = lines[0]; cols = lines[1].split('\t')
    rows = [dict(zip(cols, l.split('\t'))) for l in lines[2:]]
    return out.returncode, head, rows, out.stderr
def firstreach(rows, d):
    for r in rows:
        if float(r['depth']) >= d: return r
if __name__ == '__main__':
    n = int(sys.argv[2]); cls = int(sys.argv[3]) if len(sys.argv) > 3 else None
    rc, head, rows, err = run(n, cls)
    print(rc, head, err)
