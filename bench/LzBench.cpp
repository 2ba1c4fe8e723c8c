// Compressing and expanding a 10,000-dive logbook: what Save As and Open of a compressed logbook
// cost.

#include "core/base/DatabasePassword.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/lz/LzCodec.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// The dive count behind the logbook that both benchmarks compress and expand.
constexpr int kDives = 10000;

// The template with kDives dives whose sample streams follow a dive's shape (descent, bottom,
// ascent, with noise), as stored logbooks do.
struct Logbook {
    QTemporaryDir dir;
    QString path;
    QByteArray bytes;
};

// Builds the logbook once per process: an empty path means it has not been built yet. Later calls
// return the same bytes.
const Logbook& LargeLogbook() {
    static Logbook book;
    if (!book.path.isEmpty())
        return book;
    book.path = book.dir.filePath(QStringLiteral("large.flb"));
    QFile::copy(QDir(QStringLiteral(FL_BIN_DIR_PATH)).filePath(QStringLiteral("FLLog.cfg")),
                book.path);
    // Owner read and write, so the connection below can insert into the copied template.
    QFile(book.path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        platform::db::Connection db;
        db.open(book.path, QString::fromLatin1(DefaultDatabasePassword));
        platform::db::Transaction tx(db);
        // A fixed seed makes each run build the same logbook, so timings and ratios compare
        // between runs.
        QRandomGenerator random(42);
        platform::db::Statement dive(
            db, "INSERT INTO Dives (DiveNumber, Date, Immersion, DiveTime, MaxDepth, PStart, "
                "PEnd, Log, Profile) VALUES (:n, :d, 0.4, 0.03, :m, 200, 50, :log, :profile)");
        for (int n = 1; n <= kDives; ++n) {
            // 40 random bytes then 92 zero bytes: part noise, part easy to compress.
            QByteArray log(132, '\0');
            for (int i = 0; i < 40; ++i)
                log[i] = char(random.bounded(256));
            const int samples = 600 + int(random.bounded(600));
            const double depth = 5 + random.bounded(35.0);
            QByteArray profile;
            for (int s = 0; s < samples; ++s) {
                const double t = double(s) / samples;
                // The factor climbs over the first eighth, stays 1, then falls over the last
                // quarter. With depth 20: t 0.05 gives 8 m, t 0.5 gives 20 m, t 0.9 gives 8 m,
                // plus up to 0.3 m of noise.
                const double d = depth * std::min({1.0, t * 8, (1 - t) * 4}) + random.bounded(0.3);
                const int cm = int(d * 100);
                // Three bytes per sample: centimetres low byte, high byte, then a constant byte.
                profile.append(char(cm & 0xFF)).append(char(cm >> 8)).append(char(0x10));
            }
            dive.bind("n", n);
            // Integer division: dives 3, 4 and 5 share one date value.
            dive.bind("d", 40000.0 + n / 3);
            dive.bind("m", depth);
            dive.bind("log", log);
            dive.bind("profile", profile);
            dive.execute();
            // Resetting lets the prepared statement be bound and run again for the next dive.
            dive.reset();
        }
        tx.commit();
    }
    QFile f(book.path);
    f.open(QIODevice::ReadOnly);
    book.bytes = f.readAll();
    return book;
}

void BM_Compress(benchmark::State& state) {
    const QByteArray& data = LargeLogbook().bytes;
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::lz::Compress(data, 'b'));
    // Throughput counts uncompressed bytes. The ratio is measured once, outside the timed loop.
    state.SetBytesProcessed(state.iterations() * data.size());
    state.counters["ratio"] = double(platform::lz::Compress(data, 'b').size()) / data.size();
}
BENCHMARK(BM_Compress)->Unit(benchmark::kMillisecond);

void BM_Expand(benchmark::State& state) {
    const QByteArray& data = LargeLogbook().bytes;
    // Packed once up front, so only expansion is timed. Throughput still counts expanded bytes.
    const QByteArray packed = platform::lz::Compress(data, 'b');
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::lz::Expand(packed));
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_Expand)->Unit(benchmark::kMillisecond);

} // namespace
