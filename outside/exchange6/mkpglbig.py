#!/usr/bin/env python3
# mkpglbig.py OUT N : N Pelagrin dives, one per 3 hours from 2001-01-01, each with a 60-point plain profile
import sys
sys.path.insert(0, '/work/outside/p9-exchange')
from mkpgl import dive, book, day
from mkpgl2 import prof, shape
n = int(sys.argv[2]); P = prof(shape(20.0, 60)); d0 = day(2001,1,1)
D = [dive(d0 + (i*180)//1440, (i*180) % 1440, 'Loc%d' % (i % 50), 'Site%d' % (i % 200), 1, 65535, 1, 2250, 4, 1200, 2000, 20, 1800, 15000, 4|128, 1, '', 'Buddy%d' % (i%30), 'r%d' % i, 0, i+1, 0, 0, 0, P) for i in range(n)]
open(sys.argv[1], 'wb').write(book(D))
