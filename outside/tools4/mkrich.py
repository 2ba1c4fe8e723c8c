# mkrich.py OUT.xlsx : a workbook with formulas, styles, merged cells, a comment, a chart, a defined name, a hidden sheet and a sheet "Dive 3"
import openpyxl, datetime, sys
from openpyxl.comments import Comment
from openpyxl.chart import BarChart, Reference
from openpyxl.workbook.defined_name import DefinedName
from openpyxl.styles import Font, PatternFill
wb=openpyxl.Workbook(); ws=wb.active; ws.title='Summary'
ws['A1']='Total'; ws['B1']=5; ws['B2']=7; ws['B3']='=SUM(B1:B2)'; ws['C1']=datetime.datetime(2024,2,29,10,30)
ws['A1'].font=Font(bold=True, color='FF0000'); ws['A1'].fill=PatternFill('solid', fgColor='FFFF00')
ws['D5']='merged'; ws.merge_cells('D5:F6'); ws.column_dimensions['A'].width=30
ws['A2'].comment=Comment('a note','me'); ws['B1'].number_format='0.000'
ws['E1']="='Dive 3'!B10"
ch=BarChart(); ch.add_data(Reference(ws,min_col=2,min_row=1,max_row=2)); ws.add_chart(ch,'H2')
wb.defined_names.append(DefinedName('MyTotal', attr_text='Summary!$B$3'))
h=wb.create_sheet('Hidden'); h['A1']='secret'; h.sheet_state='hidden'
wb.create_sheet('Dive 3')['A1']='old dive 3'
ws.freeze_panes='A2'
wb.save(sys.argv[1])
