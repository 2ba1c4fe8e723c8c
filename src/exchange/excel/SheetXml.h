#pragma once
// The worksheet part of one dive sheet in the package's own XML, for the existing-workbook
// writer. Strings are written inline, so the workbook's shared strings stay as they are.

#include "exchange/excel/ExcelSheet.h"

#include <QByteArray>
#include <QString>
#include <map>

// Style indexes (cellXfs) the sheet's cells use.
struct TSheetStyles {
    int Header = 0;
    int Model = 0;
    std::map<QString, int> Formats; // number format code -> style index
};

QByteArray SheetXml(const TExcelSheet& sheet, const TSheetStyles& styles);

// Column letters of a zero-based column index (0 -> "A").
QString ColumnName(int column);
