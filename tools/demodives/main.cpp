// Builds the demo logbook: mkdemo <template logbook> <demo logbook> <program folder>.
// Copies the template and stores a few dives of different dive-computer families into it through
// the store routine, from synthetic downloads, with the calculator of the program folder.

#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"
#include "args/InputFile.h"
#include "args/WorkLogbook.h"
#include "core/base/AppContext.h"
#include "core/base/DatabasePassword.h"
#include "core/base/ProgramIdentity.h"
#include "core/base/Registry.h"
#include "core/data/LogbookTables.h"
#include "core/store/StoreServices.h"
#include "demodives/SyntheticDives.h"
#include "platform/com/ServerRegistry.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/Prompts.h"
#include "platform/sys/FileReplace.h"

#include <QCoreApplication>
#include <cmath>
#include <cstdio>

namespace {

// Counter ticks are half-seconds: 24 × 3600 × 2 = 172800 per day, so a span of 0.5 day becomes
// 86400 ticks.
constexpr double HalfSecondsPerDay = 172800;

// One demo dive computer with its identity and its dives. Dates holds one day number per dive, and
// the other fields describe the first dive; Download derives each later dive from it.
struct TDemoComputer {
    int ModelType, Variant;
    std::uint32_t Serial;
    std::vector<double> Dates; // day numbers of the dives
    // For dive i, the depth is MaxDepthCm + 300 × i and the bottom time is BottomMinutes − 5 × i.
    // With two dates, model 17 gives 2400 cm/30 min, then 2700 cm/25 min.
    int MaxDepthCm, BottomMinutes, O2;
};

// The download of one computer: its image, identity and PC time.
QByteArray Download(const TDemoComputer& c, TDCIdent* ident, double* pcTime) {
    // The model type and variant are narrowed to one byte each; every value in the computer list
    // fits.
    ident->ModelCode = std::uint8_t(c.ModelType);
    ident->ModelVariant = std::uint8_t(c.Variant);
    ident->SerialNumber = c.Serial;
    ident->DeviceClock = 50000000;
    *pcTime = c.Dates.back() + 2; // read two days after the last dive
    // Model types 17 to 19 count their dive counter from a fixed day number; every other model
    // counts back from its device clock.
    const bool orvisto = c.ModelType >= 17 && c.ModelType <= 19;
    std::vector<demodives::TSyntheticDive> dives;
    int i = 0;
    for (double date : c.Dates) {
        demodives::TSyntheticDive d;
        d.ModelType = c.ModelType;
        d.Variant = c.Variant;
        d.MaxDepthCm = c.MaxDepthCm + 300 * i;
        d.BottomMinutes = c.BottomMinutes - 5 * i;
        d.O2 = c.O2;
        d.SurfaceTemperature = d.WaterTemperature + 24; // summer water, 2.4 deg C warmer on top
        d.Consumption = 4;                              // 1 bar a minute at the surface
        if (i > 0) {
            const double previous = c.Dates[std::size_t(i - 1)];
            // The previous dive's length in whole minutes, counting 4 seconds per point of its
            // depth track; integer division truncates.
            const int lastMinutes = int(demodives::DepthTrack(dives.back()).size() * 4 / 60);
            // The gap between dive starts, in minutes, minus the previous dive's length. For model
            // 17: (45832.58 − 45832.40) × 1440 = 259.2, rounded to 259, less that length.
            d.SurfaceInterval = int(std::lround((date - previous) * 1440)) - lastMinutes;
        }
        // i is advanced only after the interval is computed, because the interval reads Dates[i −
        // 1] for the current dive.
        ++i;
        // Orvisto: half-seconds since day 36526. Others: DeviceClock minus the half-seconds from
        // the dive to the PC reading. For a single dive read two days later: 50000000 − 2 × 172800
        // = 49654400.
        d.Counter = orvisto ? std::uint32_t(std::llround((date - 36526) * HalfSecondsPerDay))
                            : ident->DeviceClock -
                                  std::uint32_t(std::llround((*pcTime - date) * HalfSecondsPerDay));
        dives.push_back(d);
    }
    // All of the computer's dives go into one image, in date order.
    return demodives::SyntheticImage(dives);
}

} // namespace

int main(int argc, char* argv[]) {
    toolargs::ReportFileSizeLimitAsWriteError();
    // Exactly three file arguments are required; Exit is set when the command line ends the run
    // (usage or help).
    toolargs::TCommandLine args(
        argc, argv, "usage: mkdemo <template logbook> <demo logbook> <program folder>\n", {}, 3, 3);
    if (args.Exit)
        return *args.Exit;
    QCoreApplication app(argc, argv);
    KeepUserSettingsUnchanged();
    const QString source = QString::fromLocal8Bit(args.Files[0].c_str());
    const QString target = QString::fromLocal8Bit(args.Files[1].c_str());
    // This is checked before anything is written, because the target is replaced by a copy of the
    // source.
    if (platform::sys::SameFile(source, target)) {
        std::fprintf(stderr, "mkdemo: %s is the same file as %s; nothing was written\n",
                     args.Files[1].c_str(), args.Files[0].c_str());
        return 1;
    }
    // Built in a work file beside the target, renamed over it only when whole.
    if (!toolargs::IsRegularInput("mkdemo", source))
        return 1;
    // Everything is written to the work file. The target changes only through Commit at the end,
    // so each early return leaves the target untouched.
    platform::sys::TWorkFile work(target);
    if (const platform::sys::TFileReplace started = work.Start({}); !started.Ok()) {
        std::fprintf(stderr, "mkdemo: %s\n", qPrintable(started.Message(target)));
        return 1;
    }

    // Prompts raised while storing go into this log instead of a dialog. At the end they are
    // printed, and any entry fails the run.
    platform::ScriptedPrompts prompts;
    TAppContext context(prompts);
    context.SetProgramFolder(QString::fromLocal8Bit(args.Files[2].c_str()));
    // The CalcFactory lambda captures this reference. The context outlives the store, so it stays
    // valid for every StoreDownloadedDives call.
    const platform::com::ServerRegistry& registry = context.Servers();
    // Summer 2025 (day 45658 is 1 January 2025).
    const std::vector<TDemoComputer> computers = {
        {17, 0, 1700021, {45832.40, 45832.58}, 2400, 30, 32},
        {16, 0, 1600107, {45835.45}, 1850, 35, 21},
        {18, 0, 1800311, {45836.39}, 1200, 40, 21},
        {19, 0, 1900417, {45837.62}, 2900, 20, 28},
        {20, 0, 2000532, {45839.43}, 1500, 45, 21},
        {24, 0, 2400645, {45840.41}, 3300, 18, 32},
        {28, 0, 2800759, {45842.55}, 2100, 30, 21},
    };
    int stored = 0;
    try {
        platform::db::Connection db;
        // The template is copied first and the copy is opened; the source logbook itself is never
        // written.
        toolargs::CopyLogbook(source, work.Path(), QString::fromLatin1(DefaultDatabasePassword));
        toolargs::OpenWorkLogbook(db, work.Path(), source,
                                  QString::fromLatin1(DefaultDatabasePassword));
        // An empty file opens as a database without tables: no logbook to fill.
        if (!db.catalogue().hasTable(QStringLiteral("Dives"))) {
            // Returning here skips Commit, so the target is not replaced.
            std::fprintf(stderr, "mkdemo: %s is not a logbook; nothing was written\n",
                         qPrintable(source));
            return 1;
        }
        TLogbookTables tables(db);
        TLogbookStoreServices services(tables);
        services.Choice = TTemplateChoice();
        // Each calculator is created by registry name from the program folder set above. An error
        // text goes to the caller through error.
        services.CalcFactory = [&](QString* error) {
            return registry.create<ICalc>(QString::fromLatin1(ProgIdCalculate), error);
        };
        TDiveStore store(db, services);
        store.Options = TStoreOptions();
        for (const TDemoComputer& c : computers) {
            TDCIdent ident;
            double pcTime = 0;
            const QByteArray image = Download(c, &ident, &pcTime);
            // Returns how many dives were stored. Anything other than one per date throws, which
            // skips Commit.
            const int n = store.StoreDownloadedDives(image, ident, pcTime, {}, 30, 1, false, false);
            if (n != int(c.Dates.size()))
                throw std::runtime_error("model type " + std::to_string(c.ModelType) +
                                         ": dives not stored");
            stored += n;
        }
        // The database is closed before Commit, so the renamed file is complete.
        db.close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkdemo: %s\n", e.what());
        return 1;
    }
    for (const auto& entry : prompts.log())
        std::fprintf(stderr, "mkdemo: %s: %s\n", qPrintable(entry.kind), qPrintable(entry.text));
    // Dives can all be stored and the run still fail when a prompt was raised; the work file is
    // then not committed.
    if (!prompts.log().empty())
        return 1;
    // The whole work file replaces the target by renaming; a failed rename is reported with the
    // target's name.
    if (const platform::sys::TFileReplace renamed = work.Commit(); !renamed.Ok()) {
        std::fprintf(stderr, "mkdemo: %s\n", qPrintable(renamed.Message(target)));
        return 1;
    }
    std::printf("mkdemo: %d demo dives stored\n", stored);
    return 0;
}
