// Downloading and storing a 64 KiB dive memory of a model-24 computer from the dcsim program (a
// process of its own, so the CPU figures are this process's alone), with the link's real timings.
// Reports the transfer time (from the connect to the hand-over), the process CPU time within it
// (what the program spends outside waiting on the link), that as a share of the transfer, and the
// time to store the dives, also as a share of the image's time on the wire at 115.2 kbit/s (goal:
// at most 2 %).

#include "core/base/AppContext.h"
#include "core/base/DatabasePassword.h"
#include "core/base/ProgramIdentity.h"
#include "core/store/StoreServices.h"
#include "dcsim/DcMemory.h"
#include "link/Download.h"
#include "link/LinkMonitor.h"
#include "platform/com/ServerRegistry.h"
#include "platform/dialogs/Prompts.h"
#include "platform/time/DateTime.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>

namespace {

constexpr int kDives = 64;
constexpr int kModel = 24;
constexpr int kSoftware = 30; // dcsim's default for model 24

using Clock = std::chrono::steady_clock;

double ProcessCpuSeconds() {
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// Runs the event loop as the program does: blocked until something happens (a spinning loop
// would count as the program's CPU time). A 10 ms tick rechecks `done`.
bool RunUntil(const std::function<bool()>& done, int limitMs) {
    QTimer tick;
    tick.start(10);
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

void BM_Download64KiB_Model24(benchmark::State& state) {
    static int argc = 1;
    static char name[] = "download_bench";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);

    const QString bin = QString::fromUtf8(FL_BENCH_BIN_DIR);
    // Records of about 1 KiB: a model-24 sample takes two bytes.
    const int sampleBytes = (1024 - dcsim::PreDiveBlockLength(kModel, kSoftware)) / 2;
    QTemporaryDir irda;
    ::setenv("FATHOMLOG_IRDA_DIR", qPrintable(irda.path()), 1);
    QProcess sim;
    sim.start(QDir(bin).filePath(QStringLiteral("dcsim")),
              {"--model", QString::number(kModel), "--dives", QString::number(kDives), "--samples",
               QString::number(sampleBytes)});
    if (!RunUntil([&] { return !QDir(irda.path()).entryList({"*.dev"}).isEmpty(); }, 10000)) {
        state.SkipWithError("dcsim did not publish its device");
        return;
    }

    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    const platform::com::ServerRegistry registry(bin);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.flb"));
    QFile::copy(QDir(bin).filePath(QStringLiteral("FLLog.cfg")), path);
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    platform::db::Connection db;
    db.open(path, QString::fromLatin1(DefaultDatabasePassword));
    TLogbookTables tables(db);
    TLogbookStoreServices services(tables);
    services.Choice = TTemplateChoice();
    services.CalcFactory = [&](QString* error) {
        return registry.create<ICalc>(QString::fromLatin1(ProgIdCalculate), error);
    };
    TDiveStore store(db, services);

    TLinkMonitor monitor{TLinkTiming{}};
    TDownload download(monitor);
    QObject::connect(&monitor, &TLinkMonitor::clientStart, &download, &TDownload::Start);
    QObject::connect(&monitor, &TLinkMonitor::clientStopRequested, &download, &TDownload::Stop);
    QString failure;
    QObject::connect(&monitor, &TLinkMonitor::message, [&](const QString& t) { failure = t; });
    QObject::connect(&download, &TDownload::message, [&](const QString& t) { failure = t; });

    Clock::time_point start, handedOver, storedAt;
    double cpuStart = 0, cpuHandedOver = 0, cpuStored = 0;
    int stored = -1;
    qsizetype bytes = 0;
    QObject::connect(&monitor, &TLinkMonitor::clientRunStart, [&] {
        start = Clock::now();
        cpuStart = ProcessCpuSeconds();
    });
    QObject::connect(&download, &TDownload::divesReady, [&](const TDownloadedDives& dives) {
        handedOver = Clock::now();
        cpuHandedOver = ProcessCpuSeconds();
        bytes = dives.Image.size();
        TDCIdent ident;
        ident.DeviceClock = dives.Ident.DeviceClock;
        ident.ModelCode = dives.Ident.ModelCode;
        ident.SerialNumber = dives.Ident.SerialNumber;
        stored = store.StoreDownloadedDives(dives.Image, ident, DayOfDateTime(dives.PCTime), {},
                                            dives.Version, -1, true, true);
        storedAt = Clock::now();
        cpuStored = ProcessCpuSeconds();
    });

    for (auto _ : state) {
        monitor.OpenLink();
        if (!RunUntil([&] { return stored >= 0 || !failure.isEmpty(); }, 120000))
            failure = "no hand-over within 120 s";
        RunUntil([&] { return !monitor.ThreadRunning() && !download.Running(); }, 20000);
        state.SetIterationTime(std::chrono::duration<double>(handedOver - start).count());
    }
    sim.terminate();
    sim.waitForFinished(5000);
    if (!failure.isEmpty() || stored != kDives) {
        state.SkipWithError(failure.isEmpty() ? "not every dive was stored" : qPrintable(failure));
        return;
    }
    const double transferMs = std::chrono::duration<double, std::milli>(handedOver - start).count();
    const double cpuMs = (cpuHandedOver - cpuStart) * 1000;
    state.counters["image_bytes"] = double(bytes);
    state.counters["transfer_ms"] = transferMs;
    state.counters["cpu_ms"] = cpuMs;
    state.counters["cpu_share_pct"] = 100 * cpuMs / transferMs;
    const double storeMs = std::chrono::duration<double, std::milli>(storedAt - handedOver).count();
    // The bytes' time on the wire at 115.2 kbit/s, ten bits a byte (start, eight data, stop): the
    // store should take at most 2 % of it.
    const double wireMs = double(bytes) * 10 / 115200 * 1000;
    state.counters["store_ms"] = storeMs;
    // The processor time of every thread in the store (the profiles are decoded on several).
    state.counters["store_cpu_ms"] = (cpuStored - cpuHandedOver) * 1000;
    state.counters["wire_ms"] = wireMs;
    state.counters["store_wire_pct"] = 100 * storeMs / wireMs;
    state.counters["dives"] = stored;
}

// One download per run: the link's real 4-second gap and timers make repeats slow and add nothing.
BENCHMARK(BM_Download64KiB_Model24)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
