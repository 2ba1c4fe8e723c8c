// The import and export dialogs' filters and formats, the CE export name, Pelagrin recognition
// and the spreadsheet version text.

#include "exchange/rules/ExchangeRules.h"
#include "core/base/AppContext.h"
#include "platform/dialogs/Prompts.h"
#include "support/FifoReads.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Pins both filter strings exactly, because a dialog splits them at each '|' into alternating
// labels and patterns; then checks that each one-based filter index maps back to its format and
// that the reverse lookup agrees.
TEST(ExchangeRules, FiltersOfferTheBuiltFormatsAndEachEntryMapsToItsFormat) {
    // Import offers four named entries plus the catch-all. The second entry joins two patterns
    // with ';', so a single entry matches either extension.
    EXPECT_EQ(ImportFilterText(),
              "Fathomlog Logbook|*.flb|Pelagrin Logbook|*.log;*.pgl|"
              "Roamwise CE Logbook|*.asd|Roamwise Palm Logbook|*.xml|All files (*.*)|*.*");
    EXPECT_EQ(ExportFilterText(),
              "Fathomlog Logbook|*.flb|Roamwise CE Logbook|*.asd|DAN DL7 level 3|*.zxl|"
              "DAN DL7 level 1|*.zxu|Microsoft Excel|*.xlsx|Profile as text|*.txt|"
              "All files (*.*)|*.*");
    // Indexes count from 1, as the dialog reports them. 1 to 4 pick a format, while the catch-all
    // at 5, the 0 before the list and 9 beyond it all yield TImportFormat::All, so an index out of
    // range never selects one reader.
    const std::pair<int, TImportFormat> imports[] = {
        {1, TImportFormat::Logbook},    {2, TImportFormat::Pelagrin},
        {3, TImportFormat::RoamwiseCE}, {4, TImportFormat::RoamwisePalm},
        {5, TImportFormat::All},        {0, TImportFormat::All},
        {9, TImportFormat::All}};
    for (const auto& [index, format] : imports)
        EXPECT_EQ(ImportFormatOf(index), format) << index;
    // Export lists six named entries. The catch-all at 7 and 9, which lies beyond the list, both
    // fall back to TExportFormat::All.
    const std::pair<int, TExportFormat> exports[] = {
        {1, TExportFormat::Logbook},   {2, TExportFormat::RoamwiseCE},
        {3, TExportFormat::DL7Level3}, {4, TExportFormat::DL7Level1},
        {5, TExportFormat::Excel},     {6, TExportFormat::ProfileText},
        {7, TExportFormat::All},       {9, TExportFormat::All}};
    for (const auto& [index, format] : exports)
        EXPECT_EQ(ExportFormatOf(index), format) << index;
    // The reverse lookup must return the same positions the forward table uses. The forms tests
    // take the palm entry's index from it to preselect the filter.
    EXPECT_EQ(ImportFilterIndexOf(TImportFormat::RoamwiseCE), 3);
    EXPECT_EQ(ImportFilterIndexOf(TImportFormat::RoamwisePalm), 4);
}

// The chosen name is cut at the first dot of its file part, so "dives.2007.txt" becomes
// "dives.asd". An extension already ".ASD" in any case is kept as typed, and a dot in a directory
// name such as "/d.v1" is never taken for an extension.
TEST(ExchangeRules, RoamwiseCEExportNameEndsInAsd) {
    const std::pair<const char*, const char*> cases[] = {
        {"/d/dives.txt", "/d/dives.asd"},       {"/d/dives.2007.txt", "/d/dives.asd"},
        {"/d/dives.ASD", "/d/dives.ASD"},       {"/d/dives", "/d/dives.asd"},
        {"/d.v1/dives.flb", "/d.v1/dives.asd"},
    };
    for (const auto& [chosen, written] : cases)
        EXPECT_EQ(RoamwiseCEExportName(chosen), QString(written)) << chosen;
}

// Unlike the CE name, only the last extension is replaced: "dives.2007.txt" becomes
// "dives.2007.xlsx" and ".xls" is widened to ".xlsx". A name already ending in ".XLSX" or ".xlsm"
// is kept exactly as typed.
TEST(ExchangeRules, ExcelExportNameEndsInXlsx) {
    const std::pair<const char*, const char*> cases[] = {
        {"/d/dives.xls", "/d/dives.xlsx"},   {"/d/dives", "/d/dives.xlsx"},
        {"/d/dives.XLSX", "/d/dives.XLSX"},  {"/d/dives.xlsm", "/d/dives.xlsm"},
        {"/d.v1/dives", "/d.v1/dives.xlsx"}, {"/d/dives.2007.txt", "/d/dives.2007.xlsx"},
    };
    for (const auto& [chosen, written] : cases)
        EXPECT_EQ(ExcelExportName(chosen), QString(written)) << chosen;
}

// Every case is written to a file ending in ".flb", so only the leading bytes can decide. A path
// that does not exist must read as no match rather than raise.
TEST(ExchangeRules, PelagrinLogbookIsRecognisedByItsFirstWordNotItsName) {
    QTemporaryDir dir;
    // Lengths are given explicitly so the zero byte is written. Only these two bytes in this order
    // at the start are accepted. The same pair reversed, the first byte alone, an empty file and a
    // text header are all refused, so a short read counts as no match.
    const std::pair<QByteArray, bool> cases[] = {
        {QByteArray("\xA1\x00rest", 6), true}, {QByteArray("\x00\xA1", 2), false},
        {QByteArray("\xA1", 1), false},        {QByteArray(), false},
        {QByteArray("SQLite", 6), false},
    };
    int n = 0;
    for (const auto& [bytes, pelagrin] : cases) {
        // A fresh numbered name per case keeps one case's file from being read by the next.
        const QString path = dir.filePath(QStringLiteral("any%1.flb").arg(n++));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // The hex dump in the failure message shows which byte sequence gave the wrong answer.
        EXPECT_EQ(IsPelagrinLogbookFile(path), pelagrin) << bytes.toHex().constData();
    }
    EXPECT_FALSE(IsPelagrinLogbookFile(dir.filePath("missing.log")));
}

// A pipe is no older-format logbook: recognised as none without waiting for a writer.
TEST(ExchangeRules, APipeIsNoPelagrinLogbook) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe.log"));
    // Opening a named pipe for reading blocks until a writer appears. ReturnsWithin fails the test
    // if the check hangs instead of refusing the pipe.
    ASSERT_TRUE(fiforeads::MakeFifo(fifo));
    // Starts true so that only a completed call returning false can clear it.
    bool pelagrin = true;
    EXPECT_TRUE(fiforeads::ReturnsWithin(fifo, [&] { pelagrin = IsPelagrinLogbookFile(fifo); }));
    EXPECT_FALSE(pelagrin);
}

// The user guide's tables name each file type with the patterns the dialogs offer.
TEST(ExchangeRules, TheGuideNamesEachFileTypeAsTheDialogsOfferIt) {
    // FL_GUIDE_DIR expands to a string literal that is joined to the page name, so the installed
    // guide page itself is checked.
    QFile guide(QStringLiteral(FL_GUIDE_DIR "/import-export.html"));
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(guide.readAll());
    // The page is split at the element with id "export". Text before it is checked against the
    // import filter, text from it on against the export filter. A missing anchor gives -1 and
    // fails the next assertion, as an anchor at offset 0 would.
    const qsizetype exportAt = page.indexOf(QStringLiteral("id=\"export\""));
    ASSERT_GT(exportAt, 0);
    const std::pair<QString, QString> sections[] = {{ImportFilterText(), page.left(exportAt)},
                                                    {ExportFilterText(), page.mid(exportAt)}};
    for (const auto& [filter, section] : sections) {
        const QStringList parts = filter.split(QLatin1Char('|'));
        // Patterns sit at the odd positions of the '|'-split list. The labels at even positions
        // are skipped, and the catch-all "*.*" names no file type and is left out.
        for (qsizetype i = 1; i < parts.size(); i += 2) {
            if (parts[i] == QStringLiteral("*.*"))
                continue;
            for (const QString& pattern : parts[i].split(QLatin1Char(';'))) {
                // The lookahead forbids a letter or digit after the pattern, so "*.xls" found
                // inside "*.xlsx" does not count as naming ".xls".
                const QRegularExpression named(QRegularExpression::escape(pattern) +
                                               QStringLiteral("(?![A-Za-z0-9])"));
                EXPECT_TRUE(section.contains(named)) << pattern.toStdString();
            }
        }
    }
}
