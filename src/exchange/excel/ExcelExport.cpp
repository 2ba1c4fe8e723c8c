/*
 * Exports the chosen dives into a workbook, one sheet per dive whose profile can be decoded.
 * ExportExcel takes the workbook lock, checks an existing target before reading anything, writes
 * the selected dive keys into a key table and, with TListRestore guarding the dive list, filters
 * the list to those keys in ascending date. The walk sorts every dive into skipped, left out or
 * kept, and keeps only bookmarks and sheet names for the kept ones. Sheets are built after the
 * walk from the bookmarks: all at once before UpdateWorkbook for an existing file, one by one
 * through WriteNewWorkbook's callback for a new one. ExcelExportMessage turns the counts and
 * reasons into the text RunExcelExport shows.
 */
#include "exchange/excel/ExcelExport.h"

#include "core/base/CountTexts.h"
#include "core/data/DataModul.h"
#include "core/data/statements/KeyTable.h"
#include "core/decode/DecodeOldProfile.h"
#include "core/decode/DecodeProfile.h"
#include "core/units/Units.h"
#include "exchange/excel/ExcelSheet.h"
#include "exchange/excel/WorkbookFile.h"
#include "exchange/excel/WorkbookWriters.h"
#include "platform/db/Field.h"

#include <QFileInfo>
#include <algorithm>
#include <set>

namespace {

constexpr int kShortestProfile = 6; // bytes; shorter blobs hold no samples

// Puts the dive list back as the export found it, whatever happened in between.
class TListRestore {
public:
    // Copies the filter, filter values, order columns and direction before the export changes
    // them, saves the current record number and disables the dataset's controls, which the
    // destructor enables again.
    explicit TListRestore(TDiveData& data)
        : m_data(data), m_filter(data.List.FilterText), m_values(data.List.FilterValues),
          m_primary(data.List.PrimaryOrder), m_secondary(data.List.SecondaryOrder),
          m_descending(data.List.Descending) {
        m_data.List.SaveRecNo();
        m_data.tblDive.disableControls();
    }
    // The two tries are separate so that a failed rebuild or RestoreRecNo still reaches
    // enableControls.
    ~TListRestore() {
        TDiveList& list = m_data.List;
        try {
            list.FilterText = m_filter;
            list.FilterValues = m_values;
            list.PrimaryOrder = m_primary;
            list.SecondaryOrder = m_secondary;
            // The direction goes through SetOrderDirection and only when it differs; the other
            // fields are plain assignments applied by the one rebuild that follows.
            if (list.Descending != m_descending)
                list.SetOrderDirection(m_descending);
            list.RebuildDiveList();
            list.RestoreRecNo();
        } catch (...) {
            // A list that cannot be reopened is reported by the next command that reads it.
        }
        // The views reading the list again may fail the same way; a destructor must not throw.
        try {
            m_data.tblDive.enableControls();
        } catch (...) {
        }
    }
    TListRestore(const TListRestore&) = delete;
    TListRestore& operator=(const TListRestore&) = delete;

private:
    TDiveData& m_data;
    QString m_filter;
    QVariantMap m_values;
    QString m_primary, m_secondary;
    bool m_descending;
};

// Shows the read progress window for the lifetime of the export; CreateReadProgress may give no
// window, and every call is then skipped.
struct TProgressShown {
    std::unique_ptr<IReadProgress> progress = CreateReadProgress();
    explicit TProgressShown(int maximum) {
        if (progress) {
            progress->SetMaximum(maximum);
            progress->ShowProgress();
        }
    }
    ~TProgressShown() {
        if (progress)
            progress->HideProgress();
    }
    void step() {
        if (progress)
            progress->StepIt();
    }
};

// Each unit setting counts as the non-metric unit when it is 1.
TExcelUnits userUnits() {
    return {LengthUnit() == 1, TemperatureUnit() == 1, PressureUnit() == 1};
}

// Decodes the dataset's current row into a sheet: the newer decoder unless the log carries the
// Format92 mark, else the old decoder, which takes a type from the log, the altitude index plus
// one, the tank volume, the pressure drop and the maximum depth.
TExcelSheet sheetOfCurrentDive(platform::db::Dataset& dives, const TExcelUnits& units) {
    const QByteArray profile = dives.field(QStringLiteral("Profile")).asBytes();
    const QByteArray log = dives.field(QStringLiteral("Log")).asBytes();
    const qint64 number = dives.field(QStringLiteral("DiveNumber")).asInteger();
    const auto dcNumber =
        std::int32_t(dives.field(QStringLiteral("DiveComputerNumber")).asInteger());
    const auto type = std::int32_t(dives.field(QStringLiteral("DiveComputerType")).asInteger());
    if (!log.contains("Format92")) {
        const TDecodedProfile decoded(profile, log, type, 0, 0, 0, 0, 0, 0);
        return BuildProfileSheet(decoded, number, dcNumber, units);
    }
    // Little-endian 16-bit word from log bytes 0 and 1, so bytes 0x34 and 0x12 give 0x1234; a log
    // shorter than two bytes gives 0.
    const auto typeOf = std::uint16_t(log.size() >= 2 ? quint8(log[0]) | (quint8(log[1]) << 8) : 0);
    TOldDecodedProfile old(
        profile, std::uint8_t(dives.field(QStringLiteral("AltitudeIdx")).asInteger() + 1), typeOf,
        std::uint16_t(type), dives.field(QStringLiteral("Tank1Query.Volume")).asFloat(),
        dives.field(QStringLiteral("DPressure")).asFloat(),
        dives.field(QStringLiteral("MaxDepth")).asFloat() * (units.Feet ? FeetPerMetre : 1.0));
    return BuildOldSheet(old, number, dcNumber, std::uint8_t(type), units);
}

} // namespace

// Returns before writing anything when no dive is selected or when no dive gets a sheet;
// FileWritten stays false in both cases.
TExcelExportResult ExportExcel(TDiveData& data, const QString& fileName,
                               const std::vector<platform::db::Dataset::Bookmark>& bookmarks) {
    TExcelExportResult result;
    CheckWorkbookKind(fileName);
    // Held until the workbook is in place: another export meanwhile would start from the old
    // content and drop this one's sheets.
    const TWorkbookLock held(fileName);
    // Existence is checked on the path RealWorkbookPath gives, and it chooses between updating the
    // workbook and writing a new one below.
    const bool existing = QFileInfo::exists(RealWorkbookPath(fileName));
    if (existing) {
        // Refused before any dive is read rather than after.
        CheckWorkbookWritable(fileName);
        CheckWorkbookNotOpen(fileName);
    }
    // An empty selection returns before the progress window appears or the list is touched.
    const std::vector<qint64> idxList = data.List.SelectedDiveIdxList(bookmarks);
    if (idxList.empty())
        return result;
    TProgressShown progress(int(idxList.size()));
    const TExcelUnits units = userUnits();

    // Outlives the restore, which rebuilds the list without it.
    TKeyTable selected(data.Connection, QStringLiteral("fl_export_keys"));
    selected.Fill(idxList);
    TListRestore restore(data);
    // Only the dives whose Idx is in the key table stay in the list; order by Date with direction
    // false gives ascending date, all of which the restore undoes.
    data.List.SetDiveFilter(QStringLiteral("WHERE Dives.Idx ") + selected.In());
    data.List.SetOrderColumn(QStringLiteral("Date"));
    data.List.SetOrderDirection(false);
    platform::db::Dataset& dives = data.tblDive;

    // The dives that get a sheet, in ascending date; their sheets are built when written.
    std::vector<platform::db::Dataset::Bookmark> withProfile;
    std::vector<QString> names;
    // Skipped and left-out dives step the progress here; kept dives step when their sheet is
    // built, so every dive steps once.
    for (dives.first(); !dives.eof(); dives.next()) {
        // Blobs shorter than kShortestProfile count as skipped, not as errors.
        if (dives.field(QStringLiteral("Profile")).asBytes().size() < kShortestProfile) {
            ++result.Skipped;
            progress.step();
            continue;
        }
        // A profile decoded by another family's rules is not the dive's: it gets no sheet.
        const QByteArray log = dives.field(QStringLiteral("Log")).asBytes();
        // Only dives for the newer decoder are checked; an older-format dive with a long enough
        // profile is always kept here.
        if (!log.contains("Format92")) {
            const QString reason = UndecodableDiveReason(
                std::int32_t(dives.field(QStringLiteral("DiveComputerType")).asInteger()),
                log.size());
            if (!reason.isEmpty()) {
                result.LeftOut.push_back(
                    {dives.field(QStringLiteral("DiveNumber")).asInteger(), reason});
                progress.step();
                continue;
            }
        }
        // Only the bookmark and the name are kept, so the walk holds no decoded profile.
        withProfile.push_back(dives.bookmark());
        names.push_back(DiveSheetName(dives.field(QStringLiteral("DiveNumber")).asInteger()));
    }
    // Written is the number of dives kept by the walk, set before any duplicate names are dropped.
    result.Written = int(withProfile.size());
    if (withProfile.empty())
        return result;
    // Moves the dataset to the i-th kept dive and builds its sheet; a bookmark that no longer
    // resolves throws, a cut sheet adds to Cut, and each call steps the progress once.
    const auto sheetOf = [&](std::size_t i) {
        if (!dives.gotoBookmark(withProfile[i]))
            throw TWorkbookError("A dive to export is no longer in the logbook.");
        TExcelSheet sheet = sheetOfCurrentDive(dives, units);
        if (sheet.Cut)
            ++result.Cut;
        progress.step();
        return sheet;
    };
    // An existing workbook gets every sheet built first, in ascending date, and handed over in one
    // call.
    if (existing) {
        std::vector<TExcelSheet> sheets;
        for (std::size_t i = 0; i < withProfile.size(); ++i)
            sheets.push_back(sheetOf(i));
        UpdateWorkbook(fileName, sheets);
    } else {
        // Each sheet goes first, replacing an earlier one of its name: the newest dive leads and
        // a dive number met twice keeps its later dive.
        std::vector<std::size_t> order;
        QStringList sheetNames;
        std::set<QString> taken;
        // Walks from the newest dive back, comparing names without case; kept names Dive 5, Dive
        // 7, Dive 5 in date order give order {2, 1} and the sheets Dive 5 and Dive 7.
        for (std::size_t i = withProfile.size(); i-- > 0;) {
            if (taken.insert(names[i].toLower()).second) {
                order.push_back(i);
                sheetNames << names[i];
            } else {
                // A dropped duplicate is never built, so it steps the progress here instead.
                progress.step();
            }
        }
        // The callback maps the workbook's i-th sheet back to its kept dive through order.
        WriteNewWorkbook(fileName, sheetNames, [&](std::size_t i) { return sheetOf(order[i]); });
    }
    // Reached only when the write call returned without throwing.
    result.FileWritten = true;
    return result;
}

// Builds the text in a fixed order: dives written, skipped, cut, the no-workbook note, then one
// sentence per distinct reason in the order the reasons were first met.
QString ExcelExportMessage(const TExcelExportResult& result) {
    QString text = DivesExportedText(result.Written);
    if (result.Skipped > 0)
        text += QLatin1Char(' ') + CountText(result.Skipped, "dive", "dives") +
                QStringLiteral(" without a profile skipped.");
    if (result.Cut > 0)
        text += QLatin1Char(' ') +
                CountText(result.Cut, "dive longer than a sheet holds was",
                          "dives longer than a sheet holds were") +
                QStringLiteral(" cut short.");
    if (result.Written == 0)
        text += QStringLiteral(" No workbook was written.");
    // Each reason once, with the numbers of its dives (the first ten).
    constexpr std::size_t kNamedMost = 10;
    // A vector rather than a map keeps the reasons in their first-seen order, at the cost of a
    // linear search per dive.
    std::vector<std::pair<QString, QStringList>> reasons;
    for (const TDiveLeftOut& d : result.LeftOut) {
        auto it = std::find_if(reasons.begin(), reasons.end(),
                               [&d](const auto& r) { return r.first == d.Reason; });
        if (it == reasons.end())
            it = reasons.insert(reasons.end(), {d.Reason, {}});
        // The eleventh and later dives of a reason add a single "..." after the ten numbers;
        // twelve dives give ten numbers and then "...".
        if (std::size_t(it->second.size()) < kNamedMost)
            it->second << QString::number(d.DiveNumber);
        else if (std::size_t(it->second.size()) == kNamedMost)
            it->second << QStringLiteral("...");
    }
    for (const auto& [reason, numbers] : reasons)
        text += QLatin1Char(' ') + reason +
                (numbers.size() == 1 ? QStringLiteral(" Dive left out: ")
                                     : QStringLiteral(" Dives left out: ")) +
                numbers.join(QStringLiteral(", ")) + QLatin1Char('.');
    return text;
}

// Throws when no logbook is open; otherwise an error box with the error beep when any dive was
// left out, else an information box with the default beep.
void RunExcelExport(const QString& fileName,
                    const std::vector<platform::db::Dataset::Bookmark>& bookmarks) {
    TDiveData* data = DiveData();
    if (!data)
        throw TWorkbookError("No logbook is open.");
    const TExcelExportResult result = ExportExcel(*data, fileName, bookmarks);
    if (result.IsError()) {
        prompts().beep(platform::Beep::Error);
        prompts().error(ExcelExportMessage(result));
        return;
    }
    prompts().beep(platform::Beep::Default); // the OK sound
    prompts().information(ExcelExportMessage(result));
}
