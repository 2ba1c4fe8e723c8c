#!/usr/bin/env python3
# cut.py SRC OUT A B   records A..B-1 of SRC into OUT
import sys
from imgrec import records,write
r=records(sys.argv[1]); write(sys.argv[2],r[int(sys.argv[3]):int(sys.argv[4])])
