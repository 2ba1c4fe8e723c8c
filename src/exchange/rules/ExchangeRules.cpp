/*
 * Maps the file dialogs' entries to import and export formats through two ordered tables, whose
 * positions counted from 1 are the dialog's filter indexes. The same tables build the '|'-joined
 * filter texts and map formats back to positions. Export target names get the extension their
 * format writes. Detecting a Pelagrin logbook reads only the file's first two bytes.
 */
#include "exchange/rules/ExchangeRules.h"

#include "core/base/LocaleFormats.h"
#include "core/data/LogbookFileRules.h"
#include "platform/fileread/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <array>
#include <span>

namespace {

struct TFilterEntry {
    int Format;
    const char* Description;
    const char* Patterns;
};

// The order of a table sets each entry's dialog index; "All files" is kept last because formatOf
// falls back to the last entry.
constexpr std::array<TFilterEntry, 5> ImportEntries{{
    {int(TImportFormat::Logbook), "Fathomlog Logbook", "*.flb"},
    {int(TImportFormat::Pelagrin), "Pelagrin Logbook", "*.log;*.pgl"},
    {int(TImportFormat::RoamwiseCE), "Roamwise CE Logbook", "*.asd"},
    {int(TImportFormat::RoamwisePalm), "Roamwise Palm Logbook", "*.xml"},
    {int(TImportFormat::All), "All files (*.*)", "*.*"},
}};

constexpr std::array<TFilterEntry, 7> ExportEntries{{
    {int(TExportFormat::Logbook), "Fathomlog Logbook", "*.flb"},
    {int(TExportFormat::RoamwiseCE), "Roamwise CE Logbook", "*.asd"},
    {int(TExportFormat::DL7Level3), "DAN DL7 level 3", "*.zxl"},
    {int(TExportFormat::DL7Level1), "DAN DL7 level 1", "*.zxu"},
    {int(TExportFormat::Excel), "Microsoft Excel", "*.xlsx"},
    {int(TExportFormat::ProfileText), "Profile as text", "*.txt"},
    {int(TExportFormat::All), "All files (*.*)", "*.*"},
}};

// Each entry adds its description and then its patterns, so two entries give
// "DescA|*.a|DescB|*.b;*.c".
QString filterText(std::span<const TFilterEntry> entries) {
    QStringList parts;
    for (const TFilterEntry& e : entries)
        parts << QString::fromLatin1(e.Description) << QString::fromLatin1(e.Patterns);
    return parts.join(QLatin1Char('|'));
}

// An index of 0 or past the end gives the last entry's format; the table must not be empty,
// because `back()` is read.
int formatOf(std::span<const TFilterEntry> entries, int filterIndex) {
    if (filterIndex < 1 || filterIndex > int(entries.size()))
        return entries.back().Format;
    return entries[filterIndex - 1].Format;
}

} // namespace

QString ImportFilterText() {
    return filterText(ImportEntries);
}

QString ExportFilterText() {
    return filterText(ExportEntries);
}

TImportFormat ImportFormatOf(int filterIndex) {
    return TImportFormat(formatOf(ImportEntries, filterIndex));
}

TExportFormat ExportFormatOf(int filterIndex) {
    return TExportFormat(formatOf(ExportEntries, filterIndex));
}

// Returns the position counted from 1, or 0 when no entry has the format.
int ImportFilterIndexOf(TImportFormat format) {
    for (std::size_t i = 0; i < ImportEntries.size(); ++i)
        if (ImportEntries[i].Format == int(format))
            return int(i) + 1;
    return 0;
}

// Works on the name after DropInnerExtensions. QFileInfo's suffix is what follows the last point
// of the file name, so "C:/d.v2/log.txt" becomes "C:/d.v2/log.asd", and "C:/d.v2/log" gets ".asd"
// appended.
QString RoamwiseCEExportName(const QString& chosen) {
    const QString name = DropInnerExtensions(chosen);
    const QFileInfo info(name);
    if (info.suffix().compare(QLatin1String("asd"), Qt::CaseInsensitive) == 0)
        return name;
    // Only the file name's own extension goes; points in folder names stay.
    const QString base =
        info.suffix().isEmpty() ? name : name.left(name.size() - info.suffix().size() - 1);
    return base + QStringLiteral(".asd");
}

QString ExcelExportName(const QString& chosen) {
    const QFileInfo info(chosen);
    const QString suffix = info.suffix().toLower();
    // These four suffixes are compared in lower case and kept; "Book.XLSM" stays as it is, while
    // "book.xls" becomes "book.xlsx".
    if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xlsm") ||
        suffix == QLatin1String("xltm") || suffix == QLatin1String("xlsb"))
        return chosen;
    const QString base = suffix.isEmpty() ? chosen : chosen.left(chosen.size() - suffix.size() - 1);
    return base + QStringLiteral(".xlsx");
}

QString ExportTargetName(const QString& chosen, TExportFormat format) {
    switch (format) {
    case TExportFormat::RoamwiseCE:
        return RoamwiseCEExportName(chosen);
    case TExportFormat::Excel:
        return ExcelExportName(chosen);
    default:
        return chosen;
    }
}

bool IsPelagrinLogbookFile(const QString& path) {
    platform::fileread::TRegularFile file(path);
    QByteArray word;
    // A file shorter than two bytes, or one that cannot be read, is not a Pelagrin logbook.
    if (!file.Read(2, word) || word.size() != 2)
        return false;
    // The two bytes are combined little-endian, so only a first byte of 161 and a second of 0
    // match.
    return (static_cast<unsigned char>(word[0]) | static_cast<unsigned char>(word[1]) << 8) == 161;
}
