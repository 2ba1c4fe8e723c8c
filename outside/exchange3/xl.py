#!/usr/bin/python3
import openpyxl, sys
a=openpyxl.load_workbook(sys.argv[1]); b=openpyxl.load_workbook(sys.argv[2]) if len(sys.argv)>2 else None
print(a.sheetnames, b.sheetnames if b else '')
for n in a.sheetnames:
    sa=a[n]
    va=[[c.value for c in r] for r in sa.iter_rows()]
    fm=[c.number_format for c in sa[3]] if sa.max_row>=3 else []
    s=f"{n} rows={sa.max_row} cols={sa.max_column} hdr={va[0]} r3={va[2][:6] if len(va)>2 else None} last={va[-1][:6]} fmt={fm[:6]}"
    if b is not None:
        vb=[[c.value for c in r] for r in b[n].iter_rows()] if n in b.sheetnames else None
        s+=' same' if va==vb else ' DIFF'
    print(s)
