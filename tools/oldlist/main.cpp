// Lists the dives of a Pelagrin logbook, or prints one dive's points, through libOld.so.
//   oldlist <logbook>            one line per dive
//   oldlist <logbook> <index>    the dive's points (index from 0, as listed)
// Status 0; 1 when the file could not be read whole (the dives read before the damage are still
// listed) or a dive fails; 2 on bad usage.
#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"
#include "args/InputFile.h"
#include "old/IOldPelagrin.h"
#include "old/PelagrinText.h"
#include "old/PelagrinUnknown.h"
#include "platform/com/ServerRegistry.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Day 0 is 1899-12-30 and the cast drops any fraction of a day, so 1.0 gives 1899-12-31 and
// 45000.75 gives the date of day 45000, written as yyyy-MM-dd.
QString dateText(double dateValue) {
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(dateValue)).toString(Qt::ISODate);
}

// The fraction of a day is rounded to whole minutes and split into hours and zero-padded minutes:
// 0.4375 gives 630 minutes, printed as "10:30".
QString minutesText(double dayFraction) {
    const long minutes = std::lround(dayFraction * 24 * 60);
    return QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Printed wherever the logbook marks a value as unknown; in the depth column it is right-aligned
// to width 6 like a real depth.
const QString notSet = QStringLiteral("---");

// Each dive is selected with SetDiveIndex before its values are read; the first dive that cannot
// be selected stops the listing with status 1, leaving the lines already printed.
int listDives(IOldPelagrin& old) {
    const int count = old.GetNumberOfDives();
    std::printf("dive computer %d, %d dives\n", old.GetDiveComputerNumber(), count);
    for (int i = 0; i < count; ++i) {
        const int rc = old.SetDiveIndex(static_cast<uint16_t>(i));
        if (rc != 0) {
            std::fprintf(stderr, "dive %d: error %d\n", i, rc);
            return 1;
        }
        const QString location = QString::fromStdU16String(old::PelagrinText(old.GetLocation()));
        const QString site = QString::fromStdU16String(old::PelagrinText(old.GetSite()));
        // A value the logbook marks as unknown is shown as the import stores it: unset.
        const double depth = old.GetMaxDepth();
        const double time = old.GetDiveTime();
        // Both branches give six characters so the columns line up: 12.5 prints as " 12.50", an
        // unknown depth as "   ---".
        const QString depthText = IsKnownPelagrinValue(depth) ? QString::asprintf("%6.2f", depth)
                                                              : QStringLiteral("%1").arg(notSet, 6);
        // The dive time is a fraction of a day; times 1440 gives minutes, so 0.03125 prints as 45.
        const QString timeText =
            IsKnownPelagrinDuration(time) ? QString::number(std::lround(time * 1440)) : notSet;
        std::printf("%3d  #%-5u %s %s  %s m  %s min  %s / %s\n", i, old.GetDiveNumber(),
                    qPrintable(dateText(old.GetDate())),
                    qPrintable(IsKnownPelagrinTimeOfDay(old.GetImmersion())
                                   ? minutesText(old.GetImmersion())
                                   : notSet),
                    qPrintable(depthText), qPrintable(timeText), qPrintable(location),
                    qPrintable(site));
    }
    return 0;
}

// The index is never negative here, because main rejects it before calling; only the upper bound
// is checked.
int printPoints(IOldPelagrin& old, int index) {
    const int count = old.GetNumberOfDives();
    if (index >= count) {
        std::fprintf(stderr, "oldlist: there is no dive %d: the logbook has %d dives, 0 to %d\n",
                     index, count, count - 1);
        return 1;
    }
    int rc = old.SetDiveIndex(static_cast<uint16_t>(index));
    if (rc != 0) {
        std::fprintf(stderr, "dive %d: error %d\n", index, rc);
        return 1;
    }
    // The dive's profile bytes are copied out, then handed back to SetProfile with the dive's
    // range, type, flags, tank size and used air; points are read only after this returns 0.
    const std::vector<uint8_t> bytes(old.GetProfile(), old.GetProfile() + old.GetProfileSize());
    rc = old.SetProfile(static_cast<int8_t>(old.GetRange()), old.GetTypeOfDive(), old.GetFlags(),
                        old.GetTankSize(), old.GetUsedAir(), static_cast<uint16_t>(bytes.size()),
                        bytes.data());
    if (rc != 0) {
        std::fprintf(stderr, "profile of dive %d: error %d\n", index, rc);
        return 1;
    }
    std::printf("point  time   depth(m) B T L  level nostop/deco ascent cns  tissues(%%)\n");
    const int last = old.GetProfileLength();
    // GetProfileLength is the index of the last point, so the loop is inclusive. Points are 20
    // seconds apart: point 7 shows 7/3 = 2 minutes and (7%3)*20 = 20 seconds, "2:20".
    for (int i = 0; i <= last; ++i) {
        old.SetProfilePoint(static_cast<uint16_t>(i));
        std::printf("%5d %3d:%02d %7.2f  %d %d %d  %5d %11d %6d %4d ", i, i / 3, (i % 3) * 20,
                    old.GetPW() * 10, old.GetBFakt(), old.GetTFakt(), old.GetLFakt(),
                    old.GetDecoLevel(), old.GetNoStopDecoTime(), old.GetAscentTime(),
                    old.GetCNSO2());
        for (uint8_t t = 0; t < 8; ++t)
            std::printf(" %3d", old.GetTissue(t));
        std::printf("\n");
    }
    std::printf("average air %.2f l/min, max %.2f l/min, summary %d\n", old.GetAverageAir(),
                old.GetMaxAir(), old.GetNZDecFresh());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    toolargs::ReportFileSizeLimitAsWriteError();
    toolargs::TCommandLine args(
        argc, argv, std::string("usage: ") + argv[0] + " <logbook.log|.pgl> [dive index]\n", {}, 1,
        2);
    if (args.Exit)
        return *args.Exit;
    // Created only after the arguments pass, because applicationDirPath below needs a running
    // application object.
    QCoreApplication app(argc, argv);
    const char* logbook = args.Files[0].c_str();
    // The server reads the file by the same rule but only tells that it could not.
    if (!toolargs::IsRegularInput("oldlist", QString::fromLocal8Bit(logbook)))
        return 1;
    const QString folder = QCoreApplication::applicationDirPath();
    // The server is looked up in the program's own folder; if it cannot be made, the registry's
    // error text is printed and the status is 1.
    platform::com::ServerRegistry registry(folder);
    QString error;
    auto old = registry.create<IOldPelagrin>(QStringLiteral("Old.OldPelagrin"), &error);
    if (!old) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    old->SetProgramPath(folder.toUtf8().constData());
    // A failed open still leaves the dives read before the damage available, so the tool goes on
    // unless there are none.
    const bool damaged = old->OpenLogbook(logbook) != 0;
    if (damaged) {
        // The dives read before the damage are still listed; the status tells the file was not
        // read whole.
        std::fprintf(stderr,
                     "%s: Invalid dataformat or unreadable file; %d dives read, the rest of the "
                     "file could not be read\n",
                     logbook, old->GetNumberOfDives());
        if (old->GetNumberOfDives() == 0)
            return 1;
    }
    if (args.Files.size() == 1)
        return std::max(listDives(*old), damaged ? 1 : 0);
    bool ok = false;
    // A non-numeric or negative index is bad usage, status 2, not a read failure.
    const int index = QString::fromLocal8Bit(args.Files[1].c_str()).toInt(&ok);
    if (!ok || index < 0) {
        std::fprintf(stderr, "bad dive index %s\n", args.Files[1].c_str());
        return 2;
    }
    return std::max(printPoints(*old, index), damaged ? 1 : 0);
}
