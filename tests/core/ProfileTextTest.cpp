// The profile as a text table: header columns per family, mode and unit, the sample rows, the
// older format's rows, and the question before an existing file is replaced.

#include "core/data/ProfileText.h"
#include "core/base/AppContext.h"
#include "platform/dialogs/Prompts.h"
#include "support/ProfileFixtures.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace fixtures;

namespace {

constexpr std::uint16_t kInert79 = 51773; // 79 % inert gas (x 65536): 21 % oxygen

// A decoded dive whose family, modes and samples are then set as each case needs.
std::unique_ptr<TDecodedProfile> profileOf(int family, int samples) {
    // Decodes a minimal family-0 dive to get a complete profile, then sets the family, clears the
    // mode and display words and puts in surface samples at 1013 mbar, 21 % oxygen and 20 degrees
    // raw temperature.
    auto p = decode(0, Block(0).bytes, bytes({0xF1, 0x01, 0xF4}));
    p->ModelFamily = std::uint8_t(family);
    p->SettingsWord = p->SettingsWord2 = p->DisplayFlags = 0;
    p->Samples.assign(std::size_t(samples), TProfileSample{});
    p->RawTemperatureSeries.assign(std::size_t(samples), 20.0);
    for (int i = 0; i < samples; ++i) {
        TProfileSample& s = p->Samples[std::size_t(i)];
        s.Index = i;
        s.Pressure = 1013;
        s.ModelState.setInertFraction(kInert79);
    }
    return p;
}

QStringList linesOf(const QByteArray& text) {
    // Splitting on CR LF leaves an empty last part only when the text ends in CR LF; it is taken
    // off so that lines holds just the rows.
    QStringList lines = QString::fromUtf8(text).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), QString()) << "every line ends in CR LF";
    return lines;
}

// A file that cannot be written is reported with the system's reason and counts as not written;
// the file there before stays as it was.
TEST(ProfileText, AFileThatCannotBeWrittenIsReportedAndKept) {
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    QTemporaryDir dir;
    auto p = profileOf(24, 2);
    const QString readOnly = dir.filePath("kept.txt");
    {
        QFile old(readOnly);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    // Readable by its owner only, so opening it for writing fails with EACCES.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner));
    const QString fifo = dir.filePath("pipe.txt");
    // A FIFO exists at the path but is not a regular file, and it has to be refused with its own
    // reason.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString Path;
        QString Reason;
    };
    // One case for each way to fail: a missing directory, a read-only file and a path that is not
    // a regular file.
    const Case cases[] = {
        {dir.filePath("gone/profile.txt"), QString::fromLocal8Bit(std::strerror(ENOENT))},
        {readOnly, QString::fromLocal8Bit(std::strerror(EACCES))},
        {fifo, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Path.toStdString());
        prompts.clear();
        // A Yes is queued so that the replace question, asked for the paths that exist, does not
        // stop the write before the write itself fails.
        prompts.queue(platform::Answer::Yes); // replace the existing file
        EXPECT_FALSE(WriteProfileText(c.Path, *p));
        EXPECT_EQ(prompts.texts("error"),
                  QStringList{"Cannot create file " + c.Path + " (" + c.Reason + ")."});
    }
    // The refused write leaves the read-only file's content as it was.
    QFile kept(readOnly);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));
}

} // namespace

TEST(ProfileText, HeaderNamesTheColumnsOfFamilyModeAndUnits) {
    TAppContext context;                             // the series are built in the context's units
    constexpr std::uint32_t heartRate = 0x80000000u; // heart rate on, workload from it
    struct Case {
        int family;
        std::uint32_t settings, settings2, display;
        TProfileTextUnits units;
        const char* header;
    } cases[] = {
        {0, 0, 0, 0, {}, "Dive Time,     m,    \u00b0C, O2%,   WL"},
        {0, 0, 0x40000000u, 0, {}, "Dive Time,     m,    \u00b0C, O2%,   WL"},
        {17, heartRate, 0, 0, {}, "Dive Time,     m,    \u00b0C, O2%,   WL,  bpm"},
        {17, 0, 0, 0, {}, "Dive Time,     m,    \u00b0C, O2%,   WL"},
        {1, 0, 0, 0x80000000u, {}, "Dive Time,     m,    \u00b0C, O2%,   bar,  RBT,   WL"},
        {20, 0, 0, 0, {}, "Dive Time,     m,    \u00b0C, O2%,   bar,  RBT,   WL"},
        {24, 0, 0, 0, {}, "Dive Time,     m,    \u00b0C, O2%,   bar,  RBT,   WL"},
        {24, heartRate, 0, 0, {1, 1, 1}, "Dive Time,    ft,    \u00b0F, O2%,   psi,  RBT,   WL"},
        {28, 0, 0, 0, {}, "Dive Time,     m,    \u00b0C, O2%,   bar,  RBT,   WL"},
        {2, 0, 0, 0x80000000u, {}, "Dive Time,     m,    \u00b0C, O2%,   WL"},
        {16, heartRate, 0x40000000u, 0x80000000u, {}, "Dive Time,     m,    \u00b0C, O2%"},
    };
    // Family 17 adds bpm only with the heart-rate bit; display bit 31 adds bar and RBT for family
    // 1 but not for family 2; family 16 ends at O2% whatever bits are set; units {1, 1, 1} switch
    // to ft, degrees F and psi.
    for (const Case& c : cases) {
        auto p = profileOf(c.family, 1);
        p->SettingsWord = c.settings;
        p->SettingsWord2 = c.settings2;
        p->DisplayFlags = c.display;
        const QStringList lines = linesOf(ProfileText(*p, c.units));
        ASSERT_EQ(lines.size(), 2) << c.family;
        EXPECT_EQ(lines[0], QString(c.header)) << c.family;
        // The title row names every column a row carries.
        EXPECT_EQ(lines[0].count(QLatin1Char(',')), lines[1].count(QLatin1Char(',')))
            << c.family << ": " << lines[1].toStdString();
    }
    // The WL column starts at index 28, that is 10 + 7 + 7 + 4 characters, which holds only if the
    // degree sign, read from UTF-8 into a QString, counts as one character.
    EXPECT_EQ(QString(cases[0].header).indexOf(QStringLiteral(",   WL")), 28);
}

TEST(ProfileText, RowsFromSampleZeroPressureInTheChosenUnits) {
    TAppContext context; // the series are built in the context's units
    struct Case {
        int family;
        std::uint32_t settings;
        TProfileTextUnits units;
        const char* row30;
    } cases[] = {
        {24, 0, {}, "    2:00,  12.34,  18.5,  21, 200.0, 65535,   37"},
        {24, 0, {1, 1, 1}, "    2:00,   40.5,  18.5,  21,  2900, 65535,   37"},
        {0, 0, {}, "    2:00,  12.34,  18.5,  21,   37"},
        {0, 0x80000000u, {}, "    2:00,  12.34,  18.5,  21,   37,   92"},
        {16, 0, {}, "    2:00,  12.34,  18.5,  21"},
    };
    for (const Case& c : cases) {
        auto p = profileOf(c.family, 31);
        p->SettingsWord = c.settings;
        // The surface pressure of the first sample is the zero of depth.
        for (TProfileSample& s : p->Samples)
            s.Pressure = 1100;
        TProfileSample& s = p->Samples[30];
        // 1234 mbar above the 1100 mbar zero is 12.34 m, and in feet 12.34 x 3.281 = 40.5.
        s.Pressure = 1100 + 1234;
        // 800 is written as 200.0 bar, and 200 x 14.5 gives the 2900 psi of the second case.
        s.TankPressure = 800;
        // An RBT of -1 is written as 65535.
        s.Rbt = -1;
        s.WorkloadPercent = 37;
        s.HeartRate = 92;
        // The Fahrenheit case shows 18.5 as well, because the temperature column comes from the
        // series, which is built in the metric context, and not from the units passed in.
        p->RawTemperatureSeries[30] = 18.5;
        const QStringList lines = linesOf(ProfileText(*p, c.units));
        ASSERT_EQ(lines.size(), 32) << c.family;
        EXPECT_TRUE(
            lines[1].startsWith(c.units.Length == 1 ? "    0:00,    0.0," : "    0:00,   0.00,"))
            << lines[1].toStdString();
        // Rows are 4 s apart, so row 30 reads 2:00.
        EXPECT_TRUE(lines[2].startsWith("    0:04,")) << lines[2].toStdString();
        EXPECT_EQ(lines[31], c.row30) << c.family;
    }
}

TEST(ProfileText, OlderFormatRowsAreTwentySecondsApart) {
    // Each point is a depth in centimetres and an oxygen percentage: 1234 is 12.34 m here and 40.5
    // ft in the second call.
    const std::vector<TOldTextPoint> points{{0, 21}, {1234, 32}, {500, 21}, {0, 100}};
    EXPECT_EQ(
        linesOf(OldProfileText(points, 0)),
        (QStringList{"Dive Time,     m, O2%", "    0:00,   0.00,  21", "    0:20,  12.34,  32",
                     "    0:40,   5.00,  21", "    1:00,   0.00, 100"}));
    EXPECT_EQ(linesOf(OldProfileText({{1234, 21}}, 1)),
              (QStringList{"Dive Time,    ft, O2%", "    0:00,   40.5,  21"}));
}

TEST(ProfileText, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes) {
    platform::ScriptedPrompts prompts;
    TAppContext context{prompts};
    QTemporaryDir dir;
    const QString path = dir.filePath("profile.txt");
    auto p = profileOf(24, 2);
    // No comes first: false is returned and the old content stays; then Yes: true is returned and
    // the file holds the text in default units.
    for (const auto answer : {platform::Answer::No, platform::Answer::Yes}) {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
        old.close();
        prompts.clear();
        prompts.queue(answer);
        EXPECT_EQ(WriteProfileText(path, *p), answer == platform::Answer::Yes);
        EXPECT_EQ(prompts.texts("yesNo"),
                  QStringList{"The file '" + path +
                              "' already exists. Do you want to replace the existing file?"});
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(),
                  answer == platform::Answer::Yes ? ProfileText(*p, {}) : QByteArray("kept"));
    }
    // With no file at the path, no question is asked and the file is written.
    QFile::remove(path);
    prompts.clear();
    EXPECT_TRUE(WriteProfileText(path, *p));
    EXPECT_TRUE(prompts.texts("yesNo").isEmpty());
    EXPECT_TRUE(QFile::exists(path));
}
