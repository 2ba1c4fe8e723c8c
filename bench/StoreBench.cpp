// Storing a download: a memory image of 200 dives into an empty logbook, each dive decoded and
// replayed through the real libCalculate.so (loaded by ProgID from the build's program folder),
// and the same without decoding to show the logbook's share. The logbook is a fresh copy of the
// template, served by its own tables (template values, lookup rows, renumbering).

#include "core/base/AppContext.h"
#include "core/base/DatabasePassword.h"
#include "core/base/ProgramIdentity.h"
#include "core/store/StoreServices.h"
#include "demodives/SyntheticDives.h"
#include "platform/com/ServerRegistry.h"
#include "platform/dialogs/Prompts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kDives = 200;

const QByteArray& Image() {
    static const QByteArray image = [] {
        std::vector<demodives::TSyntheticDive> dives;
        for (int i = 0; i < kDives; ++i) {
            demodives::TSyntheticDive d;
            d.ModelType = 24;
            d.Counter = 100000u + std::uint32_t(i) * 20000u;
            d.MaxDepthCm = 1200 + (i % 20) * 100;
            d.BottomMinutes = 20 + i % 15;
            dives.push_back(d);
        }
        return demodives::SyntheticImage(dives);
    }();
    return image;
}

// A fresh copy of the template logbook.
struct EmptyLogbook {
    EmptyLogbook() {
        const QString path = dir.filePath(QStringLiteral("bench.flb"));
        QFile::copy(QDir(QStringLiteral(FL_BENCH_BIN_DIR)).filePath(QStringLiteral("FLLog.cfg")),
                    path);
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        db.open(path, QString::fromLatin1(DefaultDatabasePassword));
    }
    QTemporaryDir dir;
    platform::db::Connection db;
};

// The logbook's own services; without decoding every dive is stored from its block alone.
class NoDecodeServices : public TLogbookStoreServices {
public:
    NoDecodeServices(TLogbookTables& tables, bool decode)
        : TLogbookStoreServices(tables), m_decode(decode) {}
    std::optional<TProfileFacts> DecodeProfile(const QByteArray& stream, const QByteArray& block,
                                               int family) override {
        if (!m_decode)
            return std::nullopt;
        return TLogbookStoreServices::DecodeProfile(stream, block, family);
    }
    void ExpectProfiles(std::vector<TProfileRequest> requests) override {
        if (m_decode)
            TLogbookStoreServices::ExpectProfiles(std::move(requests));
    }

private:
    bool m_decode;
};

void StoreImage(benchmark::State& state, bool decode) {
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    const platform::com::ServerRegistry registry(QString::fromUtf8(FL_BENCH_BIN_DIR));
    const TCalcFactory factory = [&](QString* error) {
        return registry.create<ICalc>(QString::fromLatin1(ProgIdCalculate), error);
    };
    TDCIdent ident;
    ident.ModelCode = 24;
    ident.SerialNumber = 1234;
    ident.DeviceClock = 100000u + kDives * 20000u;
    int stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto logbook = std::make_unique<EmptyLogbook>();
        TLogbookTables tables(logbook->db);
        NoDecodeServices services(tables, decode);
        services.Choice = TTemplateChoice();
        services.CalcFactory = factory;
        TDiveStore store(logbook->db, services);
        state.ResumeTiming();
        stored = store.StoreDownloadedDives(Image(), ident, 46000, {}, 30, -1, true, true);
        state.PauseTiming();
        logbook.reset();
        state.ResumeTiming();
    }
    if (stored != kDives)
        state.SkipWithError("not every dive was stored");
    else if (!prompts.log().empty())
        state.SkipWithError(qPrintable(prompts.log().front().text));
    state.counters["dives"] = stored;
    state.counters["image_kB"] = double(Image().size()) / 1024;
}

void BM_Store200Dives_Decoded(benchmark::State& state) {
    StoreImage(state, true);
}
void BM_Store200Dives_LogbookOnly(benchmark::State& state) {
    StoreImage(state, false);
}
BENCHMARK(BM_Store200Dives_Decoded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Store200Dives_LogbookOnly)->Unit(benchmark::kMillisecond);

} // namespace
