import openpyxl,sys
wb=openpyxl.load_workbook(sys.argv[1])
print(wb.sheetnames)
for ws in wb.worksheets[:int(sys.argv[2]) if len(sys.argv)>2 else 99]:
    print('--',ws.title,ws.max_row,ws.max_column)
    for r in list(ws.iter_rows(min_row=1,max_row=5)):
        print([ (c.value, c.number_format if c.row>2 else '') for c in r])
    last=ws.max_row
    print('last',[c.value for c in ws[last]], ws['G1'].font.b, ws['G1'].font.color.rgb if ws['G1'].font.color else None, ws['A1'].alignment.horizontal)
