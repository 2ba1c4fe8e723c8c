import openpyxl,sys
wb=openpyxl.load_workbook(sys.argv[1])
print(wb.sheetnames)
for ws in wb.worksheets[:int(sys.argv[2]) if len(sys.argv)>2 else 1]:
  print('--',ws.title,ws.max_row, ws.max_column)
  for r in ws.iter_rows(min_row=1,max_row=int(sys.argv[3]) if len(sys.argv)>3 else 12):
    print([c.value for c in r])
  print('last',[c.value for c in ws[ws.max_row]])
