#pragma once
// Import of a Roamwise Palm logbook (a UDDF document, *.xml) into the open logbook: the owner's
// details, buddies, equipment, gas mixes and dive sites with their wrecks go into their rows, and
// the dives, those with the dive computer's raw record first, go to the store routine like a
// download, one handheld record per dive.
//
// The whole import is one transaction: a file that is refused, or a changed dive computer the
// user refuses, leaves the logbook as it was.
//
// UI thread (the logbook, the store and its question). Errors: EKelpmarkImport for the file,
// platform::db::Error from the logbook.

#include "core/store/DCIdent.h"
#include "core/store/HandheldRecords.h"
#include "exchange/uddf/PalmImportError.h"

#include <QByteArray>
#include <QString>

class IReadProgress;
class TLogbookTables;
class TStoreServices;
struct TStoreOptions;

namespace palm {

// Files larger than this are no handheld's logbook; smaller than the minimum hold none.
inline constexpr qint64 kMaxFileSize = 32 * 1024 * 1024;
inline constexpr qint64 kMinFileSize = 28;

// What the store routine is handed: the memory image of the dives with raw data (length word,
// then their records; empty when there are none), the identity of the first of them, the
// handheld records (those dives first, in file order, then the others) and the number a logbook
// without numbered dives starts from: the file's smallest dive number, 1 when it has none.
struct THandOver {
    QByteArray Image;
    TDCIdent Ident;
    THandheldRecords Records;
    int StartNo = 1;
};

// Reads the document, writing its lookup rows and the owner's row as it goes; throws
// EKelpmarkImport when its root is not a non-empty "UDDF" element or a value is refused.
THandOver ReadUDDF(const QString& text, TLogbookTables& tables, IReadProgress* progress = nullptr);

// Imports the file; returns the dives stored, -1 when the user refused a changed dive computer,
// 0 for a file that cannot be read or holds no dive.
int ImportUDDF(TLogbookTables& tables, TStoreServices& services, const TStoreOptions& options,
               const QString& fileName, IReadProgress* progress = nullptr);

} // namespace palm
