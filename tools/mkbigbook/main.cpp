// mkbigbook: writes a logbook of many dives (ten lifetimes of diving: 100,000 by default) from the
// template logbook, for the dive list's scale benchmark. Sites, locations, buddies, and dives of a
// Kesto Rul as a download stores them: a pre-dive block and a sample stream the program decodes,
// their depth and time in the dive's columns too; one transaction. The dives are dated as a
// diver's: two to four a day on consecutive diving days, the last one before the end of
// November 2026, each with its surface interval since the one before. A template's own dives,
// sites, locations and buddies stay; the new ones are numbered on from the highest there.
//
//   mkbigbook TEMPLATE TARGET [COUNT]
//
// Exit status 0 on success, 1 with a message when the logbook cannot be written, 2 on bad usage.

#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"
#include "args/InputFile.h"
#include "args/WorkLogbook.h"
#include "core/base/DatabasePassword.h"
#include "demodives/SyntheticDives.h"
#include "models/DiveComputerModels.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/SystemError.h"
#include "platform/sys/FileReplace.h"

#include <QRandomGenerator>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Days from 30 December 1899, the logbook's day 0, to 30 November 2026.
constexpr int kLastDay = 46356;

// When a dive starts: its day, the time of day in minutes from midnight, and the surface interval
// since the previous dive ended, in minutes (0 for the first dive).
struct TDiveTime {
    int Day = 0;
    int Start = 0;
    int Interval = 0;
};

// The days and times of `count` dives of the given lengths (minutes), in order: each diving day
// starts with a dive between 8:00 and 10:00 and has two to four dives an hour to three apart; the
// last day is kLastDay.
std::vector<TDiveTime> DiveTimes(const std::vector<int>& minutes, QRandomGenerator& random) {
    const int count = int(minutes.size());
    std::vector<TDiveTime> times(count);
    int day = 0, perDay = 0, onDay = 0, end = 0;
    for (int n = 0; n < count; ++n) {
        if (onDay == perDay) { // a new diving day
            ++day;
            perDay = 2 + int(random.bounded(3));
            onDay = 0;
            times[n].Start = 8 * 60 + int(random.bounded(121));
        } else {
            times[n].Start = end + 60 + int(random.bounded(121));
        }
        times[n].Day = day;
        ++onDay;
        end = times[n].Start + minutes[n];
    }
    // Counted back from the last day; intervals from the previous dive's end.
    const int first = kLastDay - day;
    for (int n = 0; n < count; ++n) {
        times[n].Day += first;
        if (n > 0) {
            const int previousEnd = times[n - 1].Day * 1440 + times[n - 1].Start + minutes[n - 1];
            times[n].Interval = times[n].Day * 1440 + times[n].Start - previousEnd;
        }
    }
    return times;
}

} // namespace

int main(int argc, char** argv) {
    toolargs::ReportFileSizeLimitAsWriteError();
    toolargs::TCommandLine args(argc, argv, "usage: mkbigbook TEMPLATE TARGET [COUNT]\n", {}, 2, 3);
    if (args.Exit)
        return *args.Exit;
    int count = 100000;
    if (args.Files.size() == 3) {
        bool ok = false;
        count = QString::fromStdString(args.Files[2]).toInt(&ok);
        if (!ok || count < 1 || count > 10000000)
            return args.Refuse();
    }
    const QString source = QString::fromLocal8Bit(args.Files[0].c_str());
    const QString target = QString::fromLocal8Bit(args.Files[1].c_str());
    if (platform::sys::SameFile(source, target)) {
        std::fprintf(stderr, "mkbigbook: %s is the same file as %s; nothing was written\n",
                     qPrintable(target), qPrintable(source));
        return 1;
    }
    // Built in a work file beside the target, renamed over it only when whole: a failure leaves
    // the old target as it was and no partial or temporary file.
    if (!toolargs::IsRegularInput("mkbigbook", source))
        return 1;
    platform::sys::TWorkFile work(target);
    if (const platform::sys::TFileReplace started = work.Start({}); !started.Ok()) {
        std::fprintf(stderr, "mkbigbook: %s\n", qPrintable(started.Message(target)));
        return 1;
    }
    platform::db::Connection db;
    try {
        toolargs::CopyLogbook(source, work.Path(), QString::fromLatin1(DefaultDatabasePassword));
        toolargs::OpenWorkLogbook(db, work.Path(), source,
                                  QString::fromLatin1(DefaultDatabasePassword));
        // An empty file opens as a database without tables: no logbook to fill.
        if (!db.catalogue().hasTable(QStringLiteral("Dives"))) {
            std::fprintf(stderr, "mkbigbook: %s is not a logbook; nothing was written\n",
                         qPrintable(source));
            return 1;
        }
        platform::db::Transaction tx(db);
        // A template's own rows keep their numbers and keys; the new ones follow the highest.
        const auto highest = [&db](const char* sql) {
            platform::db::Statement st(db, QString::fromLatin1(sql));
            return st.step() ? st.integer(0) : 0;
        };
        const qint64 lastNumber = highest("SELECT MAX(DiveNumber) FROM Dives");
        const qint64 locations =
            std::max<qint64>(100, highest("SELECT MAX(Idx) + 1 FROM Location"));
        const qint64 sites = std::max<qint64>(100, highest("SELECT MAX(Idx) + 1 FROM Site"));
        const qint64 buddies = std::max<qint64>(100, highest("SELECT MAX(Idx) + 1 FROM Buddy"));
        QRandomGenerator random(7);
        platform::db::Statement location(db, "INSERT INTO Location (Idx, Text) VALUES (:i, :t)");
        for (qint64 i = locations; i < locations + 40; ++i) {
            location.bind("i", i);
            location.bind("t", QStringLiteral("Region %1").arg(i));
            location.execute();
        }
        platform::db::Statement site(
            db, "INSERT INTO Site (Idx, Text, LocationIdx) VALUES (:i, :t, :l)");
        for (qint64 i = sites; i < sites + 1000; ++i) {
            site.bind("i", i);
            site.bind("t", QStringLiteral("Site %1").arg(i));
            site.bind("l", locations + random.bounded(40));
            site.execute();
        }
        platform::db::Statement buddy(db, "INSERT INTO Buddy (Idx, Text) VALUES (:i, :t)");
        for (qint64 i = buddies; i < buddies + 300; ++i) {
            buddy.bind("i", i);
            buddy.bind("t", QStringLiteral("Buddy %1").arg(i));
            buddy.execute();
        }
        platform::db::Statement dive(
            db,
            "INSERT INTO Dives (DiveNumber, Date, Immersion, Intvl, DiveTime, MaxDepth, SiteIdx, "
            "PStart, PEnd, O2Fraction, MinWaterTemperature, Remarks, DiveComputerType, Log, "
            "Profile) VALUES (:n, :d, :im, :iv, :dt, :m, :s, :ps, :pe, :o2, :tw, :r, :type, "
            ":log, :profile)");
        platform::db::Statement relation(
            db, "INSERT INTO BuddyRelation (DiveIdx, Idx) VALUES (:d, :b)");
        constexpr int kModelType = 24;
        // The block as stored: the model table's full length, which decoding checks.
        const int blockLength = FindDiveComputerModel(kModelType)->BlockLength;
        std::vector<demodives::TSyntheticDive> dives(static_cast<std::size_t>(count));
        std::vector<int> minutes(dives.size());
        for (int n = 1; n <= count; ++n) {
            demodives::TSyntheticDive& d = dives[std::size_t(n - 1)];
            d.ModelType = kModelType;
            d.Counter = std::uint32_t(n) * 7200u;
            d.MaxDepthCm = 500 + int(random.bounded(4000));
            d.BottomMinutes = 10 + int(random.bounded(50));
            d.O2 = n % 4 ? 21 : 32;
            d.WaterTemperature = 100 + int(random.bounded(200));
            minutes[std::size_t(n - 1)] = int(demodives::DepthTrack(d).size() * 4 / 60);
        }
        const std::vector<TDiveTime> times = DiveTimes(minutes, random);
        for (int n = 1; n <= count; ++n) {
            const demodives::TSyntheticDive& d = dives[std::size_t(n - 1)];
            const TDiveTime& t = times[std::size_t(n - 1)];
            dive.bind("n", lastNumber + n);
            dive.bind("d", double(t.Day));
            dive.bind("im", t.Start / 1440.0);
            dive.bind("iv", t.Interval / 1440.0);
            dive.bind("dt", minutes[std::size_t(n - 1)] / 1440.0);
            dive.bind("m", d.MaxDepthCm / 100.0);
            dive.bind("s", sites + random.bounded(1000));
            dive.bind("ps", 200.0);
            dive.bind("pe", 30.0 + random.bounded(50));
            dive.bind("o2", double(d.O2));
            dive.bind("tw", d.WaterTemperature / 10.0);
            dive.bind("r", n % 10 ? QVariant() : QVariant(QStringLiteral("Wreck dive %1").arg(n)));
            dive.bind("type", kModelType);
            dive.bind("log", demodives::SyntheticBlock(d, blockLength));
            dive.bind("profile", demodives::SyntheticStream(d));
            dive.execute();
            const qint64 idx = db.lastInsertRowId();
            for (int b = 0; b < 2; ++b) {
                relation.bind("d", idx);
                relation.bind("b", buddies + random.bounded(300));
                relation.execute();
            }
        }
        tx.commit();
    } catch (const platform::db::Error& e) {
        // A write the system refused is named with the system's reason; the engine's words
        // and its statement are not for the user.
        const QString reason = platform::db::SystemReason(db);
        if (e.kind() == platform::db::Error::Kind::Storage)
            std::fprintf(stderr, "mkbigbook: cannot write %s (%s)\n", qPrintable(target),
                         qPrintable(reason.isEmpty() ? e.message() : reason));
        else
            std::fprintf(stderr, "mkbigbook: %s\n", qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkbigbook: %s\n", e.what());
        return 1;
    }
    db.close();
    if (const platform::sys::TFileReplace renamed = work.Commit(); !renamed.Ok()) {
        std::fprintf(stderr, "mkbigbook: %s\n", qPrintable(renamed.Message(target)));
        return 1;
    }
    return 0;
}
