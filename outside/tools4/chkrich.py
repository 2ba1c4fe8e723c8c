# chkrich.py XLSX... : what of mkrich.py's workbook is left after an export wrote into it
import openpyxl,sys
for f in sys.argv[1:]:
    wb=openpyxl.load_workbook(f); ws=wb['Summary']
    print(f, wb.sheetnames, [ (s.title,s.sheet_state) for s in wb.worksheets if s.sheet_state!='visible'])
    print(' cells',ws['A1'].value,ws['B3'].value,ws['C1'].value,ws['E1'].value,ws['B1'].number_format, ws['A1'].font.b, ws['A1'].font.color.rgb if ws['A1'].font.color else None, ws['A1'].fill.fgColor.rgb)
    print(' merged',ws.merged_cells.ranges, 'width',ws.column_dimensions['A'].width, 'comment', ws['A2'].comment.text if ws['A2'].comment else None, 'charts', len(ws._charts), 'names', [d.name for d in wb.defined_names.definedName], 'freeze', ws.freeze_panes)
