// Lists the document and the dive entries of a Roamwise CE archive (*.asd).
//   asdlist FILE.asd          the document, then one line per entry
//   asdlist --json FILE.asd   every field as JSON
// A damaged archive prints the import's message on standard error and exits with status 1.
#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"
#include "exchange/asd/AsdArchive.h"
#include "platform/fileread/RegularFile.h"
#include "platform/time/DateTime.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cmath>
#include <cstdio>

namespace {

// TCommandLine prints this on standard output for --help and on standard error when it refuses the
// command line.
const char* const kUsage =
    "usage: asdlist [--json] FILE.asd\n"
    "Lists the document and the dive entries of a Roamwise CE archive (.asd).\n"
    "  --json   print every field as JSON\n"
    "  --help   show this text\n"
    "A damaged archive gives exit status 1 and the import's message on standard error.\n";

// Names are in the same order as Document.Lists. They serve as the JSON keys and as the labels of
// the text listing.
const char* const kListNames[asd::LookupListCount] = {"suits", "weather", "water", "surface",
                                                      "underwater"};

// Lowercase hex with two digits per byte, so the bytes 0x0A 0xFF give "0aff".
QString Hex(const QByteArray& b) {
    return QString::fromLatin1(b.toHex());
}

QJsonArray Strings(const QStringList& list) {
    return QJsonArray::fromStringList(list);
}

// Counts and codes go in as qint64, an integer type QJsonValue takes directly; the other fields
// pass as they are.
QJsonObject DocumentJson(const asd::TDocument& d) {
    QJsonObject o{{"version", d.Version},
                  {"class", d.DocClass},
                  {"title", d.Title},
                  {"firstDiveNumber", qint64(d.FirstDiveNumber)},
                  {"lengthUnit", qint64(d.LengthUnit)},
                  {"temperatureUnit", qint64(d.TemperatureUnit)},
                  {"lastTimeCounter", qint64(d.LastTimeCounter)},
                  {"docValueC", d.DocValueC},
                  {"docValueD", d.DocValueD},
                  {"diveComputerType", qint64(d.DiveComputerType)},
                  {"modelVariant", qint64(d.ModelVariant)},
                  {"docByte1", d.DocByte1},
                  {"docByte2", d.DocByte2},
                  {"diveComputerNumber", qint64(d.DiveComputerNumber)},
                  {"headerValue35", qint64(d.HeaderValue35)},
                  {"docValueE", qint64(d.DocValueE)},
                  {"docValueF", d.DocValueF},
                  {"docValueA", qint64(d.DocValueA)},
                  {"docValueB", qint64(d.DocValueB)},
                  {"entrySchema", d.EntrySchema},
                  {"entryClass", d.EntryClass}};
    // Each lookup list becomes a JSON array of strings under its name from kListNames.
    for (int i = 0; i < asd::LookupListCount; ++i)
        o.insert(QLatin1String(kListNames[i]), Strings(d.Lists[std::size_t(i)]));
    return o;
}

// The header goes out whole as hex, and also as the three 32-bit values that HeaderU32 reads at
// byte offsets 0, 8 and 16. Markers become objects of x and text.
QJsonObject EntryJson(const asd::TEntry& e) {
    QJsonArray markers;
    for (const asd::TMarker& m : e.Markers)
        markers.append(QJsonObject{{"x", qint64(m.X)}, {"text", m.Text}});
    return QJsonObject{{"header", Hex(e.Header)},
                       {"diveComputerType", qint64(e.HeaderU32(0))},
                       {"diveComputerNumber", qint64(e.HeaderU32(8))},
                       {"timeCounter", qint64(e.HeaderU32(16))},
                       {"timeOffset", QString::number(e.TimeOffset)},
                       {"entryFlag", e.EntryFlag},
                       {"date", e.Date},
                       {"profileData", Hex(e.ProfileData)},
                       {"location", e.Location},
                       {"site", e.Site},
                       {"coordinates", e.Coordinates},
                       {"tank1Volume", qint64(e.Tank1Volume)},
                       {"tank1Type", e.Tank1Type},
                       {"suit", e.Suit},
                       {"weight", qint64(e.Weight)},
                       {"weather", e.Weather},
                       {"surface", e.Surface},
                       {"water", e.Water},
                       {"underwater", e.Underwater},
                       {"visibility", e.Visibility},
                       {"buddies", Strings(e.Buddies)},
                       {"gear", Strings(e.Gear)},
                       {"remarks", e.Remarks},
                       {"tank2Volume", qint64(e.Tank2Volume)},
                       {"tank3Volume", qint64(e.Tank3Volume)},
                       {"tank2Type", e.Tank2Type},
                       {"tank3Type", e.Tank3Type},
                       {"markerSchema", e.MarkerSchema},
                       {"markerClass", e.MarkerClass},
                       {"markers", markers}};
}

// A day number as the dive list shows a date and time of day: the seconds dropped, not rounded.
QString DateText(double day) {
    return DateTimeOfDay(day).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// One summary line for the document, one line per lookup list, then one line per entry.
void PrintText(const asd::TArchive& a) {
    const asd::TDocument& d = a.Document;
    std::printf("document version %u \"%s\", computer type %u variant %u number %u, first dive %u, "
                "%u entries\n",
                d.Version, qPrintable(d.Title), d.DiveComputerType, d.ModelVariant,
                d.DiveComputerNumber, d.FirstDiveNumber, unsigned(a.Entries.size()));
    for (int i = 0; i < asd::LookupListCount; ++i)
        std::printf("%s: %s\n", kListNames[i],
                    qPrintable(d.Lists[std::size_t(i)].join(QStringLiteral(", "))));
    int n = 0;
    // HeaderU16(42) / 100.0 is printed with two decimals, so a raw 1234 shows as "12.34 m".
    // HeaderU16(44) is printed as whole minutes.
    for (const asd::TEntry& e : a.Entries)
        std::printf("%3d  %s  type %u  number %u  counter %u  %6.2f m  %u min  %d bytes  %s / %s  "
                    "%d markers\n",
                    n++, qPrintable(DateText(e.Date)), e.HeaderU32(0), e.HeaderU32(8),
                    e.HeaderU32(16), e.HeaderU16(42) / 100.0, unsigned(e.HeaderU16(44)),
                    int(e.ProfileData.size()), qPrintable(e.Location), qPrintable(e.Site),
                    int(e.Markers.size()));
}

} // namespace

int main(int argc, char** argv) {
    // This is called first, so a write past a file-size limit, or a failed write to standard
    // output, ends with a message and not silently.
    toolargs::ReportFileSizeLimitAsWriteError();
    // --json takes no value, and exactly one file must be named; help and refusals return here
    // with their status.
    toolargs::TCommandLine args(argc, argv, kUsage, {{"--json"}}, 1, 1);
    if (args.Exit)
        return *args.Exit;
    const bool json = args.Has("--json");
    // The name is decoded from the local 8-bit encoding, which ArgumentsAreText has already
    // checked round-trips, so it names the file that was typed.
    const QString file = QString::fromLocal8Bit(args.Files[0].c_str());
    try {
        // The whole file is read, but only if it is a regular file of at most asd::kMaxFileSize.
        // Otherwise the file name and reason go to standard error with status 1.
        const platform::fileread::TFileBytes read =
            platform::fileread::ReadRegularFile(file, asd::kMaxFileSize);
        if (!read.Ok()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(file), qPrintable(read.Error));
            return 1;
        }
        // ReadArchive reports a damaged archive by throwing ERoamwiseImport, which the catch below
        // turns into its message and status 1.
        const asd::TArchive archive = asd::ReadArchive(read.Bytes);
        if (json) {
            QJsonArray entries;
            for (const asd::TEntry& e : archive.Entries)
                entries.append(EntryJson(e));
            const QJsonObject root{{"document", DocumentJson(archive.Document)},
                                   {"entries", entries}};
            // The whole document is written in one fputs; a failed write to standard output is
            // reported by the exit handler installed at the top.
            std::fputs(QJsonDocument(root).toJson().constData(), stdout);
        } else {
            PrintText(archive);
        }
    } catch (const ERoamwiseImport& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
