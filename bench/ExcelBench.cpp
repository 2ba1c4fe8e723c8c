// Excel export: one dive added to a workbook of 1,000 sheets (time), and a new workbook of 1,000
// hour-long dives exported from a logbook (time and peak memory). The export of the second runs in
// a child process, so its peak resident size (ru_maxrss) is the export's own and not that of the
// benchmark's earlier work; it is reported as the counter peak_MB. The dives are decoded through
// the real libCalculate.so of the build's program folder.

#include "core/base/AppContext.h"
#include "core/base/DatabasePassword.h"
#include "core/data/DataModul.h"
#include "demodives/SyntheticDives.h"
#include "exchange/excel/ExcelExport.h"
#include "exchange/excel/WorkbookWriters.h"
#include "platform/db/Statement.h"
#include "platform/dialogs/Prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kSheets = 1000;

TExcelSheet smallSheet(int diveNumber) {
    TExcelSheet s;
    s.Name = DiveSheetName(diveNumber);
    s.DiveNumber = diveNumber;
    s.ModelName = QStringLiteral("Corvane Kesto Rul");
    s.Columns = {{QStringLiteral("Dive Time"), excelformat::Time},
                 {QStringLiteral("m"), excelformat::TwoDecimals}};
    s.AlignedHeaders = 2;
    for (int r = 0; r < 20; ++r)
        s.Rows.push_back({r / 21600.0, r * 0.5});
    return s;
}

void BM_AddOneDiveToWorkbookOf1000Sheets(benchmark::State& state) {
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("original.xlsx"));
    const QString book = dir.filePath(QStringLiteral("book.xlsx"));
    std::vector<TExcelSheet> sheets;
    for (int n = kSheets; n >= 1; --n)
        sheets.push_back(smallSheet(n * 2));
    WriteNewWorkbook(original, sheets);
    const std::vector<TExcelSheet> added{smallSheet(kSheets + 1)}; // lands in the middle
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(book);
        QFile::copy(original, book);
        state.ResumeTiming();
        UpdateWorkbook(book, added);
    }
    state.counters["sheets"] = kSheets;
}

// A logbook of hour-long family-24 dives (900 samples each), made from the build's template.
void makeLogbook(const QString& path, int dives) {
    QFile::copy(QDir(QStringLiteral(FL_BENCH_BIN_DIR)).filePath(QStringLiteral("FLLog.cfg")), path);
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    platform::db::Connection db;
    db.open(path, QString::fromLatin1(DefaultDatabasePassword));
    demodives::TSyntheticDive d;
    d.ModelType = 24;
    d.MaxDepthCm = 2820;
    d.BottomMinutes = 50;
    const QByteArray profile = demodives::SyntheticStream(d);
    const QByteArray block = demodives::SyntheticBlock(d, 132);
    db.executeScript(QStringLiteral("BEGIN"));
    for (int i = 1; i <= dives; ++i) {
        platform::db::Statement st(
            db, QStringLiteral("INSERT INTO Dives (DiveNumber, Date, Profile, Log, "
                               "DiveComputerType, DiveComputerNumber) "
                               "VALUES (:n, :d, :p, :l, 24, 4711)"));
        st.bind(QStringLiteral("n"), i);
        st.bind(QStringLiteral("d"), 45000.0 + i);
        st.bind(QStringLiteral("p"), profile);
        st.bind(QStringLiteral("l"), block);
        st.execute();
    }
    db.executeScript(QStringLiteral("COMMIT"));
    db.close();
}

// Exports every dive of the logbook into a new workbook; the exit status tells how it went.
[[noreturn]] void exportInChild(const QString& logbook, const QString& book, int dives) {
    int status = 1;
    try {
        platform::ScriptedPrompts prompts;
        TAppContext context(prompts);
        context.SetProgramFolder(QStringLiteral(FL_BENCH_BIN_DIR));
        TDiveData data(context);
        if (data.OpenLogbook(logbook)) {
            std::vector<platform::db::Dataset::Bookmark> all;
            for (data.tblDive.first(); !data.tblDive.eof(); data.tblDive.next())
                all.push_back(data.tblDive.bookmark());
            status = ExportExcel(data, book, all).Written == dives ? 0 : 2;
        }
    } catch (...) {
        status = 3;
    }
    std::fflush(nullptr);
    ::_exit(status);
}

void BM_NewWorkbookOf1000Dives(benchmark::State& state) {
    QTemporaryDir dir;
    const QString logbook = dir.filePath(QStringLiteral("dives.flb"));
    const QString book = dir.filePath(QStringLiteral("dives.xlsx"));
    makeLogbook(logbook, kSheets);
    long peakKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(book);
        state.ResumeTiming();
        const pid_t child = ::fork();
        if (child == 0)
            exportInChild(logbook, book, kSheets);
        int status = 0;
        rusage usage{};
        if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("the export failed");
            return;
        }
        peakKb = std::max(peakKb, usage.ru_maxrss);
    }
    state.counters["peak_MB"] = double(peakKb) / 1024;
    state.counters["file_MB"] = double(QFile(book).size()) / (1 << 20);
}

BENCHMARK(BM_AddOneDiveToWorkbookOf1000Sheets)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NewWorkbookOf1000Dives)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
