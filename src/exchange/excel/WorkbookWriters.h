#pragma once
// Writing dive sheets to a workbook file. Both writers work on a temporary file in the target's
// folder and put it in the target's place only when it is complete, so a failure leaves the
// target as it was. Throw TWorkbookError with a message for the user. UI or worker thread.

#include "exchange/excel/ExcelSheet.h"

#include <QString>
#include <stdexcept>
#include <vector>

class TWorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Refuses a name that says macro-enabled, binary or legacy workbook: neither writer makes one.
void CheckWorkbookKind(const QString& fileName);

// A new workbook holding the sheets in the order given.
void WriteNewWorkbook(const QString& fileName, const std::vector<TExcelSheet>& sheets);

// An existing workbook: each sheet, in the order given, replaces the sheet of its name or is
// placed among the dive sheets by dive number; every other part of the package is carried over.
// Refuses macro-enabled and legacy workbooks.
void UpdateWorkbook(const QString& fileName, const std::vector<TExcelSheet>& sheets);

// Puts a finished temporary file in the target's place (same folder, so one rename).
void ReplaceTarget(const QString& temporary, const QString& target);
