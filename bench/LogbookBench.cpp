// Opening and listing a large logbook: what the user waits for at start-up and when scrolling.

#include "core/base/AppContext.h"
#include "core/base/DatabasePassword.h"
#include "core/data/DataModul.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kDives = 10000;

// A logbook of kDives dives with sites, tanks and realistic blob sizes, built once.
const QString& LargeLogbook() {
    static QTemporaryDir dir;
    static QString path;
    if (!path.isEmpty())
        return path;
    path = dir.filePath(QStringLiteral("large.flb"));
    QFile::copy(QDir(QStringLiteral(FL_BIN_DIR_PATH)).filePath(QStringLiteral("FLLog.cfg")), path);
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    platform::db::Connection db;
    db.open(path, QString::fromLatin1(DefaultDatabasePassword));
    platform::db::Transaction tx(db);
    QRandomGenerator random(42);
    platform::db::Statement site(db,
                                 "INSERT INTO Site (Idx, Text, LocationIdx) VALUES (:i, :t, 1)");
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
    QByteArray log(132, '\0'), profile(3600, '\0');
    for (int n = 1; n <= kDives; ++n) {
        for (auto& b : log)
            b = char(random.bounded(256));
        for (auto& b : profile)
            b = char(random.bounded(256));
        dive.bind("n", n);
        dive.bind("d", 40000.0 + n / 3);
        dive.bind("im", 0.4);
        dive.bind("dt", 0.03);
        dive.bind("m", random.bounded(40.0));
        dive.bind("s", random.bounded(1, 201));
        dive.bind("t1", 1);
        dive.bind("t2", n % 3 == 0 ? 2 : 0);
        dive.bind("log", log);
        dive.bind("profile", profile);
        dive.execute();
        buddy.bind("d", n);
        buddy.execute();
    }
    tx.commit();
    return path;
}

struct Module {
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    TDiveData data;
    Module() { context.SetProgramFolder(QStringLiteral(FL_BIN_DIR_PATH)); }
};

void BM_OpenLogbook(benchmark::State& state) {
    const QString path = LargeLogbook();
    Module m;
    for (auto _ : state) {
        if (!m.data.OpenLogbook(path))
            state.SkipWithError("open failed");
        benchmark::DoNotOptimize(m.data.tblDive.recordCount());
    }
    state.counters["dives"] = m.data.tblDive.recordCount();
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
        list.first();
        for (int i = 0; i < steps; ++i)
            list.next();
        benchmark::DoNotOptimize(m.data.tblBuddyQuery.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * steps);
}
BENCHMARK(BM_BrowseDiveListWithDetails)->Unit(benchmark::kMillisecond);

// Re-ordering the list by a text column.
void BM_ReorderBySite(benchmark::State& state) {
    Module m;
    m.data.OpenLogbook(LargeLogbook());
    m.data.List.PrimaryOrder = QStringLiteral(" ORDER BY [Site.Text]");
    for (auto _ : state)
        m.data.List.RebuildDiveList();
}
BENCHMARK(BM_ReorderBySite)->Unit(benchmark::kMillisecond);

} // namespace
