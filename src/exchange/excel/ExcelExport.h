#pragma once
// Exports the selected dives of the open logbook, one sheet per dive, into a new or an existing
// workbook, holding the workbook's export lock (WorkbookFile.h) from start to end. The dive list is
// walked under a filter of the selected dives in ascending date and restored afterwards, also when
// the export fails; the progress window (the context's) steps once per dive. UI thread. Throws
// TWorkbookError (and the decoders' errors) with the target left as it was.

#include "platform/db/Dataset.h"

#include <QString>
#include <vector>

class TDiveData;

// A dive that gets no sheet because it cannot be decoded as its computer recorded it.
struct TDiveLeftOut {
    qint64 DiveNumber = 0;
    QString Reason; // decoding's own words
};

struct TExcelExportResult {
    int Written = 0;
    int Skipped = 0; // dives without a profile
    int Cut = 0;     // dives with more samples than their sheets hold
    bool FileWritten = false;
    std::vector<TDiveLeftOut> LeftOut; // in date order

    // True when a dive asked for was left out as undecodable: the message is an error.
    bool IsError() const { return !LeftOut.empty(); }
};

TExcelExportResult ExportExcel(TDiveData& data, const QString& fileName,
                               const std::vector<platform::db::Dataset::Bookmark>& bookmarks);

// What the user is told afterwards; the dives left out are named by number under each reason.
QString ExcelExportMessage(const TExcelExportResult& result);

// ExportExcel on the context's data module, then the message through prompts().
void RunExcelExport(const QString& fileName,
                    const std::vector<platform::db::Dataset::Bookmark>& bookmarks);
