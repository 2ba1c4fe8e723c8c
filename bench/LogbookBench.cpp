// Opening and listing a large logbook: what the user waits for at start-up and when scrolling.

#include "core/base/AppContext.h"
#include "core/base/DatabasePassword.h"
#include "core/data/DataModul.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <sqlite3.h>

namespace {

// Sets the size of the logbook that LargeLogbook builds; BM_OpenLogbook reports the row count it
// actually gets as the dives counter.
constexpr int kDives = 10000;

// A logbook of kDives dives with sites, tanks and realistic blob sizes, built once.
const QString& LargeLogbook() {
    // Both statics live until the process exits, so the file is built once and shared by every
    // benchmark here; an empty path means it has not been built yet.
    static QTemporaryDir dir;
    static QString path;
    if (!path.isEmpty())
        return path;
    path = dir.filePath(QStringLiteral("large.flb"));
    // The logbook starts from the build's template, and the copy is made writable for its owner
    // before it is opened.
    QFile::copy(QDir(QStringLiteral(FL_BIN_DIR_PATH)).filePath(QStringLiteral("FLLog.cfg")), path);
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    platform::db::Connection db;
    db.open(path, QString::fromLatin1(DefaultDatabasePassword));
    // All inserts run in this one transaction, committed just before the path is returned.
    platform::db::Transaction tx(db);
    // The fixed seed gives the same sites, depths and blob bytes on every run, so timings compare
    // across runs.
    QRandomGenerator random(42);
    platform::db::Statement site(db,
                                 "INSERT INTO Site (Idx, Text, LocationIdx) VALUES (:i, :t, 1)");
    // Sites take Idx 1 to 200, the same range the dives draw from with bounded(1, 201), whose
    // upper bound is exclusive.
    for (int i = 1; i <= 200; ++i) {
        site.bind("i", i);
        site.bind("t", QStringLiteral("Site %1").arg(random.bounded(100000)));
        site.execute();
    }
    db.executeScript("INSERT INTO Location (Text) VALUES ('Lake');"
                     "INSERT INTO TankType (Idx, Text) VALUES (1, 'Steel');"
                     "INSERT INTO Tank (Idx, Text, Volume, TankTypeIdx, NominalPressure) VALUES "
                     "(1, '12 l', 12, 1, 200), (2, '10 l', 10, 1, 300)");
    platform::db::Statement dive(
        db, "INSERT INTO Dives (DiveNumber, Date, Immersion, DiveTime, MaxDepth, SiteIdx, "
            "Tank1Idx, Tank2Idx, PStart, PEnd, Log, Profile) VALUES (:n, :d, :im, :dt, :m, :s, "
            ":t1, :t2, 200, 50, :log, :profile)");
    platform::db::Statement buddy(db, "INSERT INTO BuddyRelation (DiveIdx, Idx) VALUES (:d, 1)");
    // Both buffers are refilled with fresh random bytes for each dive; their sizes of 132 and 3600
    // bytes set the blob weight of every row.
    QByteArray log(132, '\0'), profile(3600, '\0');
    for (int n = 1; n <= kDives; ++n) {
        for (auto& b : log)
            b = char(random.bounded(256));
        for (auto& b : profile)
            b = char(random.bounded(256));
        dive.bind("n", n);
        // Integer division gives three dives one date: n = 1 and 2 give 40000, n = 3 to 5 give
        // 40001.
        dive.bind("d", 40000.0 + n / 3);
        dive.bind("im", 0.4);
        dive.bind("dt", 0.03);
        dive.bind("m", random.bounded(40.0));
        dive.bind("s", random.bounded(1, 201));
        dive.bind("t1", 1);
        // Every third dive gets the second tank; all other dives bind 0 there.
        dive.bind("t2", n % 3 == 0 ? 2 : 0);
        dive.bind("log", log);
        dive.bind("profile", profile);
        dive.execute();
        // Each dive gets exactly one buddy row, so the buddy detail dataset is never empty while
        // browsing.
        buddy.bind("d", n);
        buddy.execute();
    }
    tx.commit();
    return path;
}

// Members are built in the order they are declared: the prompts first, then the context that takes
// them, then the data module that takes the context.
struct Module {
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    TDiveData data{context};
    Module() { context.SetProgramFolder(QStringLiteral(FL_BIN_DIR_PATH)); }
};

// The floor an open is measured against: the dive-list statement stepped through the engine's C
// API, every column read as its stored type (texts as UTF-16, as the datasets take them).
double BareStepSeconds(TDiveData& data) {
    // The floor runs the very statement the dive list uses, on the same connection, so only the
    // datasets' own work separates the two timings.
    const QByteArray sql = data.List.DiveListSql().toUtf8();
    sqlite3* db = data.Connection.handle();
    double best = 0;
    // Of five runs the fastest counts; run 0 seeds best.
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        sqlite3_stmt* st = nullptr;
        // A failed prepare returns 0, and the ratio counter then reports 0 too.
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK)
            return 0;
        qint64 sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0, n = sqlite3_column_count(st); i < n; ++i)
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER:
                    sum += sqlite3_column_int64(st, i);
                    break;
                case SQLITE_FLOAT:
                    sum += qint64(sqlite3_column_double(st, i));
                    break;
                case SQLITE_TEXT:
                    // Reading the UTF-16 text forces the engine to convert it, as the datasets do;
                    // DoNotOptimize keeps that call from being dropped.
                    benchmark::DoNotOptimize(sqlite3_column_text16(st, i));
                    sum += sqlite3_column_bytes16(st, i);
                    break;
                case SQLITE_BLOB:
                    benchmark::DoNotOptimize(sqlite3_column_blob(st, i));
                    sum += sqlite3_column_bytes(st, i);
                    break;
                default:
                    break;
                }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = run == 0 ? s : std::min(best, s);
    }
    return best;
}

// Prints the open's ratio to the bare step loop over the same dive-list statement.
void BM_OpenLogbook(benchmark::State& state) {
    const QString path = LargeLogbook();
    Module m;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!m.data.OpenLogbook(path))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(m.data.tblDive.recordCount());
        // The time is summed over all iterations and divided by their count below.
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["dives"] = m.data.tblDive.recordCount();
    // The floor is measured after the timed loop, so it does not affect the open's timing.
    const double bare = BareStepSeconds(m.data);
    state.counters["bare_step_ms"] = bare * 1000;
    state.counters["ratio_to_bare_step"] =
        bare > 0 && state.iterations() > 0 ? seconds / double(state.iterations()) / bare : 0;
}
BENCHMARK(BM_OpenLogbook)->Unit(benchmark::kMillisecond);

// Walking the list in a loop, controls disabled (renumbering, exports, statistics).
void BM_WalkDiveList(benchmark::State& state) {
    Module m;
    m.data.OpenLogbook(LargeLogbook());
    auto& list = m.data.tblDive;
    auto& depth = list.field("MaxDepth");
    auto& site = list.field("Site.Text");
    for (auto _ : state) {
        // Controls are disabled only while the list is walked and enabled again before the next
        // iteration.
        list.disableControls();
        double sum = 0;
        qsizetype chars = 0;
        for (list.first(); !list.eof(); list.next()) {
            sum += depth.asFloat();
            chars += site.asString().size();
        }
        list.enableControls();
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    // Items are counted as rows visited: iterations times the list's record count.
    state.SetItemsProcessed(state.iterations() * list.recordCount());
}
BENCHMARK(BM_WalkDiveList)->Unit(benchmark::kMillisecond);

// Browsing: every step moves the detail datasets (buddies, tanks, pictures, ...) along.
void BM_BrowseDiveListWithDetails(benchmark::State& state) {
    Module m;
    m.data.OpenLogbook(LargeLogbook());
    auto& list = m.data.tblDive;
    const int steps = 500;
    for (auto _ : state) {
        // Each iteration starts from the first row again, so every pass makes the same 500 moves.
        list.first();
        for (int i = 0; i < steps; ++i)
            list.next();
        // Reading the buddy query's count makes use of a detail dataset that the moves keep in
        // step with the list.
        benchmark::DoNotOptimize(m.data.tblBuddyQuery.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * steps);
}
BENCHMARK(BM_BrowseDiveListWithDetails)->Unit(benchmark::kMillisecond);

// Re-ordering the list by a text column.
void BM_ReorderBySite(benchmark::State& state) {
    Module m;
    m.data.OpenLogbook(LargeLogbook());
    // The order is set once; each RebuildDiveList then rebuilds the list sorted by the site text.
    m.data.List.PrimaryOrder = QStringLiteral(" ORDER BY [Site.Text]");
    for (auto _ : state)
        m.data.List.RebuildDiveList();
}
BENCHMARK(BM_ReorderBySite)->Unit(benchmark::kMillisecond);

} // namespace
