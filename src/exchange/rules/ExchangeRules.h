#pragma once
// Rules of the main window's Import and Export commands that need no window: the file dialogs'
// filters and which format each entry stands for, the name a Roamwise CE archive is written
// under, recognising Pelagrin logbooks by their first word, and the version text of an installed
// spreadsheet program. Pure functions (IsPelagrinLogbookFile reads the file); any thread.

#include <QString>

// The formats, numbered as the full filter lists of the import and export dialogs number them, so
// that callers keep meaning the same format whichever entries a build offers.
enum class TImportFormat { Logbook = 1, Pelagrin = 2, RoamwiseCE = 3, RoamwisePalm = 4, All = 5 };
enum class TExportFormat {
    Logbook = 1,
    RoamwiseCE = 2,
    DL7Level3 = 3,
    DL7Level1 = 4,
    Excel = 5,
    ProfileText = 6,
    All = 7
};

// The filter texts ("Description|patterns|...") of the formats this build reads and writes.
QString ImportFilterText();
QString ExportFilterText();
// The format of the dialog's entry `filterIndex` (counted from 1); an index outside the list
// stands for "All files".
TImportFormat ImportFormatOf(int filterIndex);
TExportFormat ExportFormatOf(int filterIndex);
// The entry (counted from 1) that offers `format`; 0 when this build does not offer it.
int ImportFilterIndexOf(TImportFormat format);

// The name a Roamwise CE export writes: inner extensions dropped, and an extension other than
// ".asd" (any case) replaced by ".asd".
QString RoamwiseCEExportName(const QString& chosen);

// The name an Excel export writes: the workbook writer makes Office Open XML workbooks, so a name
// whose extension is not ".xlsx" (any case) gets ".xlsx" in place of its own (none, ".xls", ...).
// A macro-enabled or binary workbook name is kept, for the writer to refuse in words.
QString ExcelExportName(const QString& chosen);

// The file an export of `format` writes for the chosen name (the names above for the CE archive
// and the workbook, the name itself for the others).
QString ExportTargetName(const QString& chosen, TExportFormat format);

// True when the file begins with the little-endian word 161; false when it cannot be read or is
// no regular file (a pipe is not waited for).
bool IsPelagrinLogbookFile(const QString& path);
