#pragma once
// The DAN DL7 export: the chosen dives, in date order, written as a level 3 file (with the
// diver's personal data and each dive's questionnaire) or a level 1 file (dive data only). Dives
// without profile, from another dive computer than the first or (level 3) with an unanswered
// question are left out and reported. The clock, time zone and installation id come from the
// caller, so the same logbook always gives the same bytes.
//
// UI thread (the logbook's connection, the context's calculator and locale). Errors:
// EDl7Export (the file cannot be written), platform::db::Error, and what decoding a profile
// raises (TCalcError, EMissingTabFile).

#include "exchange/dl7/Dl7Segments.h"

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

class IReadProgress;

namespace platform::db {
class Connection;
}

namespace dl7 {

class EDl7Export : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TExportResult {
    enum class TBox { Error, Information, Warning };

    int Selected = 0;
    int Written = 0;
    std::vector<qint64> Skipped; // dive numbers left out, in export order
    QStringList Problems;        // the lines shown: the diver's missing data, or per dive
    bool Refused = false;        // level 3 without the diver's data: no file was made
    QStringList Replaced;        // values with characters the code page lacks, written as "?"
    int Undecodable = 0;         // dives left out as their profile cannot be decoded

    // How the result is shown: an error box when problem lines exist, else an information when
    // every dive was written, else a warning naming the dives left out.
    TBox Box() const;
    QString Message() const;

private:
    TExportResult WithoutReplacements() const {
        TExportResult r = *this;
        r.Replaced.clear();
        return r;
    }
};

// The problems of the diver's data that refuse a level 3 export, one line each.
QStringList DiverProblems(const TDiver& diver);

// Writes the dives with `diveIdx` into `fileName` (replacing it when it is a regular file; left as
// it was when no dive is written). A target that is not a regular file is refused before any
// work. EDl7Export carries the system's reason when the file fails.
TExportResult ExportDL7(platform::db::Connection& db, const QString& fileName,
                        const std::vector<int>& diveIdx, bool level3, const TFileStamp& stamp,
                        IReadProgress* progress = nullptr);

} // namespace dl7
