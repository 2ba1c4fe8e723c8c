"""Reads and changes workbooks for the export tests with a real spreadsheet reader.

  workbook_probe.py read FILE          -> JSON: sheet names and what each sheet shows
  workbook_probe.py add-summary FILE   adds a "Summary" sheet with a formula and a style
  workbook_probe.py parts FILE         -> JSON: digest of every part of the package
  workbook_probe.py rename FILE OLD NEW renames a sheet
  workbook_probe.py pad-styles FILE    makes the styles part 65 MiB long (mostly spaces)
  workbook_probe.py prefix-main FILE   binds the main namespace of the sheet list and the styles
                                       to the prefix "x" instead of the default namespace
"""
import datetime
import hashlib
import json
import re
import sys
import zipfile

import openpyxl
from openpyxl.styles import Font
from openpyxl.workbook.defined_name import DefinedName


def seconds(value):
    if isinstance(value, datetime.timedelta):
        return round(value.total_seconds())
    if isinstance(value, datetime.time):
        return value.hour * 3600 + value.minute * 60 + value.second
    return round(value * 86400)


def read(path):
    wb = openpyxl.load_workbook(path)
    out = {"names": wb.sheetnames, "sheets": {},
           "local": {d.name: wb.sheetnames[int(d.localSheetId)]
                     for d in wb.defined_names.definedName if d.localSheetId is not None}}
    for ws in wb.worksheets:
        if ws.title == "Summary":
            c = ws["A1"]
            out["summary"] = {"A1": c.value, "bold": bool(c.font.b), "color": c.font.color.rgb,
                              "format": c.number_format, "B2": ws["B2"].value}
            continue
        width = 0
        while width < 6 and ws.cell(1, width + 1).value is not None:
            width += 1
        last = 3
        while ws.cell(last + 1, 1).value is not None:
            last += 1
        s = seconds(ws.cell(last, 1).value)
        out["sheets"][ws.title] = {
            "headers": [ws.cell(1, c).value for c in range(1, width + 1)],
            "aligned": all(ws.cell(1, c).alignment.horizontal == "right"
                           for c in range(1, width + 1)),
            "formats": [ws.cell(3, c).number_format for c in range(1, width + 1)],
            "rightAligned": sum(ws.cell(1, c).alignment.horizontal == "right"
                                for c in range(1, 7)),
            "beyond": ws.cell(3, width + 1).value,
            "model": ws["G1"].value, "modelBold": bool(ws["G1"].font.b),
            "modelColor": ws["G1"].font.color.rgb if ws["G1"].font.color else None,
            "G3": ws["G3"].value, "G4": ws["G4"].value,
            "lastRow": last, "lastTime": "%d:%02d" % (s // 60, s % 60),
            "depthRow10": ws.cell(10, 2).value,
        }
    print(json.dumps(out))


def add_summary(path):
    wb = openpyxl.load_workbook(path)
    ws = wb.create_sheet("Summary", 0)
    ws["B1"] = 2
    ws["B2"] = 3
    ws["A1"] = "=SUM(B1:B2)"
    ws["A1"].font = Font(bold=True, color="FF00AA00")
    ws["A1"].number_format = "0.000"
    wb.defined_names.append(DefinedName("Total", attr_text="Summary!$A$1"))
    wb.defined_names.append(DefinedName("Start", localSheetId=wb.sheetnames.index("Dive 3"),
                                        attr_text="'Dive 3'!$A$3"))
    wb.save(path)


def parts(path):
    with zipfile.ZipFile(path) as z:
        print(json.dumps({n: hashlib.sha1(z.read(n)).hexdigest() for n in z.namelist()}))


def rename(path, old, new):
    wb = openpyxl.load_workbook(path)
    ws = wb[old]
    ws.title = "-"  # the reader would make a name that differs only in case unique
    ws.title = new
    wb.save(path)


def pad_styles(path):
    with zipfile.ZipFile(path) as z:
        contents = {n: z.read(n) for n in z.namelist()}
    styles = contents["xl/styles.xml"]
    at = styles.index(b"<styleSheet")
    contents["xl/styles.xml"] = styles[:at] + b" " * (65 << 20) + styles[at:]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in contents.items():
            z.writestr(name, data)


def prefix_main(path):
    main = b'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"'
    with zipfile.ZipFile(path) as z:
        contents = {n: z.read(n) for n in z.namelist()}
    for name in ("xl/workbook.xml", "xl/styles.xml"):
        xml = contents[name]
        assert main in xml, name
        xml = xml.replace(main, main.replace(b"xmlns=", b"xmlns:x="))
        contents[name] = re.sub(rb"<(/?)([A-Za-z][\w.-]*)(?=[\s/>])", rb"<\1x:\2", xml)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in contents.items():
            z.writestr(name, data)


{"read": read, "prefix-main": prefix_main, "add-summary": add_summary, "parts": parts, "pad-styles": pad_styles,
 "rename": rename}[sys.argv[1]](*sys.argv[2:])
