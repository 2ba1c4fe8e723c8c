#pragma once
// Writing dive sheets to a workbook file. Both writers refuse a workbook the user may not write
// or another program has open or that is not a regular file, work on a temporary file beside
// the real file (links followed; see WorkbookFile.h for a folder that may not be written) and put
// it in place only when it is complete (see WorkbookFile.h), so a failure leaves the
// workbook as it was. Throw TWorkbookError with a message for the user that names the file as
// given. UI or worker thread.

#include "exchange/excel/ExcelSheet.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

class TWorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Refuses a name that says macro-enabled, binary or legacy workbook: neither writer makes one.
void CheckWorkbookKind(const QString& fileName);

// A new workbook holding sheets of these names in this order. Each sheet is asked for (by its
// index in names) when it is written and its rows go to disk as they are written, so the memory
// needed grows little with the number of sheets.
using TSheetAt = std::function<TExcelSheet(std::size_t index)>;
void WriteNewWorkbook(const QString& fileName, const QStringList& names, const TSheetAt& sheetAt);
void WriteNewWorkbook(const QString& fileName, const std::vector<TExcelSheet>& sheets);

// An existing workbook: each sheet, in the order given, replaces the sheet of its name or is
// placed among the dive sheets by dive number; every other part of the package is carried over.
// Refuses macro-enabled and legacy workbooks.
void UpdateWorkbook(const QString& fileName, const std::vector<TExcelSheet>& sheets);
