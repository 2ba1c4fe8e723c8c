/*
 * Tests the start-up routines: reading version texts as numbers, asking registered server
 * libraries for their versions, checking library and database versions with Abort/Ignore
 * questions, deciding from installation times whether the user settings are reset, resetting them
 * with a demo logbook, reading the command line, and running all checks in order. Most tests share
 * StartupFixture. Its prompts and dialogs members take queued answers and record each question,
 * beep and dialog shown, and programFolder and dir are folders for the test's files. The functions
 * read the most recently constructed TAppContext, which the German-locale cases depend on.
 */
#include "core/shell/Startup.h"
#include "core/base/AppContext.h"
#include "core/base/LocaleFormats.h"

#include "StartupFixture.h"
#include "platform/com/ServerRegistry.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <sys/stat.h>

using platform::Answer;

namespace {
// Version texts of the SQLite and SQLCipher libraries, in that order, as the database messages
// below show. They read as 3.15 and 3.4, high enough that no database question is asked, so the
// component tests prompt only about the server libraries.
const DatabaseVersionTexts kGoodDatabase{"3.15.2", "3.4.1"};
}

TEST(VersionTextToFloat, ReadsTheLeadingNumber) {
    TAppContext context; // its locale's decimal separator
    const std::pair<const char*, double> cases[] = {
        {"1.4.0.12", 1.4},
        {"2.81.1117.0", 2.81},
        {"2.1", 2.1},
        {"1.3.0.0", 1.3},
        {"12", 12},
        {"1.", 1},
        {".5", 0.5},
        {"", 0},
        {"No Calculate.Calc found.", 0},
        {"No version info found.", 0},
        {"3,5", 3},
        {"1.2a3", 1.2},
        {"-1.5", 0},
    };
    // Each case's text is streamed after its expectation, so a failure names the input that read
    // wrong.
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(VersionTextToFloat(text), expected) << text;

    // Constructing a second context makes the function read its German formats instead of the
    // first context's, as the changed result for "3,5" shows.
    TAppContext german;
    german.Locale = LocaleFormats::fromLocale(QLocale(QLocale::German, QLocale::Germany));
    // With a comma as the decimal separator "3,5" reads as 3.5, where the first context stopped at
    // the comma and gave 3.
    EXPECT_DOUBLE_EQ(VersionTextToFloat("3,5"), 3.5);
    // A point is still accepted as the separator under German formats.
    EXPECT_DOUBLE_EQ(VersionTextToFloat("1.4.0.12"), 1.4);
    // Only the first separator counts: the comma is read, and the point after the 4 ends the
    // number at 1.4.
    EXPECT_DOUBLE_EQ(VersionTextToFloat("1,4.0"), 1.4);
}

// GetComServerVersion returns either a version text or a message naming what is absent. A
// registered server whose library lies in the given folder yields its version. A registered server
// without its library yields the Inproc/LocalServer message, and an unregistered name yields a
// message quoting that name.
TEST(GetComServerVersion, VersionOrMessageNeverEmpty) {
    TAppContext context;
    // Servers are registered on the context by name, library file and interface. The library file
    // of Test.Gone does not exist in FL_TEST_SERVER_DIR.
    context.Servers().registerServer({"Test.Server14", "libfl_test_server_14.so", "ITest"});
    context.Servers().registerServer({"Test.Gone", "libfl_test_gone.so", "ITest"});
    EXPECT_EQ(GetComServerVersion("Test.Server14", FL_TEST_SERVER_DIR), "1.4.0.12");
    EXPECT_EQ(GetComServerVersion("Test.Gone", FL_TEST_SERVER_DIR), "No Inproc/LocalServer found.");
    EXPECT_EQ(GetComServerVersion("Nope.Thing", FL_TEST_SERVER_DIR), "No Nope.Thing found.");
}

using ComponentChecks = StartupFixture;

// With both libraries installed at acceptable versions, CheckComponents returns true and the
// prompt log stays empty: neither a question nor a beep.
TEST_F(ComponentChecks, NewEnoughLibrariesPassWithoutAQuestion) {
    installServer("14", "libCalculate.so"); // 1.4.0.12 meets 1.4 exactly
    installServer("16", "libOld.so");
    EXPECT_TRUE(CheckComponents(programFolder, kGoodDatabase));
    EXPECT_TRUE(prompts.log().empty());
}

// A library that is too old asks Abort/Ignore. Abort makes CheckComponents return false at once,
// so the absent Old library is never asked about. Ignore moves on to the next check, and with
// every question ignored the result is true.
TEST_F(ComponentChecks, TooOldOrMissingAsksAbortOrIgnore) {
    installServer("13", "libCalculate.so");
    prompts.queue(Answer::Abort);
    EXPECT_FALSE(CheckComponents(programFolder, kGoodDatabase));
    EXPECT_EQ(prompts.texts("abortIgnore"),
              QStringList{"Detected Calculate.dll version is too old. Version: 1.3.0.0"});
    // The first logged entry is the error beep, so it sounds before the question.
    EXPECT_EQ(prompts.log().front().kind, "beep:error");

    // Clearing drops the logged prompts, so the second run's texts are compared alone. Two answers
    // are queued because two questions come, the Calculate one first.
    prompts.clear();
    prompts.queue(Answer::Ignore);
    prompts.queue(Answer::Ignore);
    EXPECT_TRUE(CheckComponents(programFolder, kGoodDatabase));
    EXPECT_EQ(prompts.texts("abortIgnore"),
              (QStringList{"Detected Calculate.dll version is too old. Version: 1.3.0.0",
                           "Old.dll error: No Inproc/LocalServer found."}));
}

// Each database question is followed by an information prompt mentioning SQLCipher, and this hint
// is shown even when the answer is Abort.
TEST_F(ComponentChecks, DatabaseQuestionsAlwaysShowTheInstallHint) {
    installGoodServers();
    // 2.81.1117.0 reads as 2.81: below the SQLite minimum 3.0; exactly the minimum passes.
    prompts.queue(Answer::Ignore);
    EXPECT_TRUE(CheckComponents(programFolder, {"2.81.1117.0", "3.4"}));
    EXPECT_EQ(prompts.texts("abortIgnore"),
              QStringList{"Detected SQLite version is too old. Version: 2.81.1117.0"});
    // ASSERT stops the test before the list is indexed if it is empty.
    ASSERT_EQ(prompts.texts("information").size(), 1);
    EXPECT_TRUE(prompts.texts("information")[0].contains("SQLCipher"));
    // The last logged entry is the information prompt, so the hint comes after the question.
    EXPECT_EQ(prompts.log().back().kind, "information");

    prompts.clear();
    prompts.queue(Answer::Abort);
    // A message in place of a version reads as 0 and is reported as an error quoting the text, not
    // as "too old". Abort makes the result false.
    EXPECT_FALSE(CheckComponents(programFolder, {"3.15.2", "No SQLCipher version found."}));
    EXPECT_EQ(prompts.texts("abortIgnore"),
              QStringList{"SQLCipher error: No SQLCipher version found."});
    EXPECT_EQ(prompts.texts("information").size(), 1) << "shown before Abort takes effect";
}

// The versions of the linked database library must pass both checks. On a failure, every prompt
// text is printed to show which check asked.
TEST_F(ComponentChecks, LinkedDatabaseLibraryPasses) {
    installGoodServers();
    EXPECT_TRUE(CheckComponents(programFolder, LinkedDatabaseVersions()))
        << prompts.texts().join("\n").toStdString();
}

using InstallationTime = StartupFixture;

// CheckInstallationTime returns true, meaning the user settings are reset, when the user has no
// InstallationTime value (with or without a record) or when the record in the program folder holds
// a later time than the user's. An absent or 0.0 record, an equal or earlier record time, and any
// value that does not read as a number all give false.
TEST_F(InstallationTime, ResetWhenTheRecordIsNewerOrTheUserIsNew) {
    // The record is a settings file in the program folder, and its value lives under the section
    // the next expectation names.
    const QString record = InstallationRecordFile(programFolder);
    EXPECT_EQ(InstallationRecordSection(), "\\2.0");
    struct Case {
        const char* machine; // nullptr: no record
        const char* user;    // nullptr: no value
        bool reset;
    };
    const Case cases[] = {
        {nullptr, nullptr, true},      {nullptr, "46000.5", false},
        {"0.0", nullptr, true},        {"0.0", "46000.5", false},
        {"46001.25", "46000.5", true}, {"46000.5", "46001.25", false},
        {"46000.5", "46000.5", false}, {"46001.25", nullptr, true},
        {"garbage", "46000.5", false}, {"46001.25", "bad", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.machine ? c.machine : "-") + " / " + (c.user ? c.user : "-"));
        // Every case starts with no record file and an empty user section, so no value from an
        // earlier case is read.
        QFile::remove(record);
        UserSettings().removeSection({});
        // The record is written through a settings store on that file, not through the user
        // settings.
        if (c.machine)
            platform::settings::SettingsStore(record).setValue("\\2.0", "InstallationTime",
                                                               c.machine);
        if (c.user)
            WriteRegString({}, "InstallationTime", c.user);
        EXPECT_EQ(CheckInstallationTime(programFolder), c.reset);
    }
}

// InstallationTimeText writes the current UTC time as a day number with a fraction. It uses a
// point and the digits 0 to 9 whatever the locale, checked here under a German context and then an
// Arabic default locale.
TEST_F(InstallationTime, TimeTextIsAUtcDayNumberWithAPoint) {
    TAppContext german;
    german.Locale = LocaleFormats::fromLocale(QLocale(QLocale::German, QLocale::Germany));
    const QString t = InstallationTimeText();
    EXPECT_TRUE(QRegularExpression("^\\d{5}\\.\\d+$").match(t).hasMatch()) << t.toStdString();
    // Milliseconds since the Unix epoch divided by 86,400,000 give days. Adding 25569 moves them
    // onto the day count the text uses, in which the Unix epoch is day 25569.
    const double now = QDateTime::currentMSecsSinceEpoch() / 86400000.0 + 25569.0;
    // A tolerance of 1/24 day allows up to one hour between the two readings.
    EXPECT_NEAR(t.toDouble(), now, 1.0 / 24);

    // A locale with digits of its own still writes 0 to 9.
    const QLocale saved;
    // The process-wide default locale is changed for this one call and restored before the check,
    // so nothing after it runs under Arabic formats.
    QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    const QString arabic = InstallationTimeText();
    QLocale::setDefault(saved);
    EXPECT_TRUE(QRegularExpression("^\\d{5}\\.\\d+$").match(arabic).hasMatch())
        << arabic.toStdString();
}

using UserReset = StartupFixture;

// ResetUserSettings copies the template FLIni.cfg from the program folder to Demo.flb under "My
// Logbooks" in the home folder's Documents. It drops values left in \Main, then writes the logbook
// path, the folder names, the program name, the installation time and the first-start defaults. No
// dialog opens when the copy succeeds.
TEST_F(UserReset, CopiesTheDemoLogbookAndWritesTheFirstStartValues) {
    WriteRegString("\\Main", "Old", "x");
    writeFile(programFolder + "FLIni.cfg", "template");
    // The template is readable by its owner only, so the 0600 mode of the copy shows that its
    // permissions are set for the user rather than taken over from the template.
    QFile::setPermissions(programFolder + "FLIni.cfg", QFile::ReadOwner);
    ResetUserSettings(programFolder);

    const QString docs = QDir::homePath() + "/Documents/";
    const QString demo = docs + "My Logbooks/Demo.flb";
    EXPECT_EQ(readFile(demo), "template");
    struct stat st {};
    // stat reads the copy's mode, and masking with 0777 compares only the permission bits.
    ASSERT_EQ(::stat(QFile::encodeName(demo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the user's copy is writable";
    EXPECT_EQ(ReadRegString("\\Main", "FileName_Caption"), demo);
    EXPECT_EQ(ReadRegString("\\Main", "MyDocuments"), docs);
    EXPECT_FALSE(RegValueExists("\\Main", "Old"));
    // programFolder ends with a separator, as the paths built from it show, and Directory is
    // stored exactly so.
    EXPECT_EQ(ReadRegString({}, "Directory"), programFolder);
    EXPECT_EQ(ReadRegString({}, "OriginalName"), "Fathomlog");
    EXPECT_FALSE(ReadRegString({}, "InstallationTime").isEmpty());
    EXPECT_EQ(ReadRegString("\\UserName", "CheckBoxToolTips_Checked"), "True");
    EXPECT_TRUE(RegValueExists("\\Palm", "ImportSub"));
    EXPECT_TRUE(RegValueExists("\\Palm", "ImportFull"));
    EXPECT_EQ(ReadRegString("\\Palm", "ImportStatus"), "-1");
    EXPECT_TRUE(dialogs.requests().empty());
    // The reset writes the user's InstallationTime, so a check right after it asks for no further
    // reset.
    EXPECT_FALSE(CheckInstallationTime(programFolder)) << "once per installation";
}

// A Demo.flb whose contents differ from the template is kept. The template goes to "Demo 2.flb",
// which becomes the logbook, and the user is told once. A Demo.flb equal to the template is
// overwritten without a message.
TEST_F(UserReset, AChangedDemoLogbookIsKept) {
    writeFile(programFolder + "FLIni.cfg", "template");
    const QString demo = QDir::homePath() + "/Documents/My Logbooks/Demo.flb";
    writeFile(demo, "my dives");
    ResetUserSettings(programFolder);
    EXPECT_EQ(readFile(demo), "my dives");
    const QString copy = QDir::homePath() + "/Documents/My Logbooks/Demo 2.flb";
    EXPECT_EQ(readFile(copy), "template");
    EXPECT_EQ(ReadRegString("\\Main", "FileName_Caption"), copy);
    EXPECT_EQ(prompts.texts("information").size(), 1);

    // An unchanged demo logbook is simply replaced.
    writeFile(demo, "template");
    prompts.clear();
    ResetUserSettings(programFolder);
    EXPECT_EQ(ReadRegString("\\Main", "FileName_Caption"), demo);
    EXPECT_TRUE(prompts.texts("information").isEmpty());
}

// Without FLIni.cfg, a save dialog asks for the logbook path, and the reset goes on whatever the
// dialog returns. With no path queued, the dialog counts as cancelled and no FileName_Caption is
// written.
TEST_F(UserReset, WithoutTemplateOrFolderTheUserChoosesTheLogbook) {
    // No template: the save dialog; Cancel writes no logbook.
    ResetUserSettings(programFolder);
    // Each dialog request is recorded together with the options it was shown with.
    ASSERT_EQ(dialogs.requests().size(), 1u);
    const auto& o = dialogs.requests()[0].options;
    EXPECT_EQ(o.title, "Select Directory for logbooks");
    EXPECT_EQ(o.fileName, "Demo.flb");
    EXPECT_EQ(o.defaultExt, ".flb");
    EXPECT_EQ(o.filter, "Fathomlog Logbook|*.flb|All files (*.*)|*.*");
    EXPECT_FALSE(RegValueExists("\\Main", "FileName_Caption"));
    EXPECT_EQ(ReadRegString("\\Palm", "ImportStatus"), "-1") << "the reset goes on";

    // No template, a new name chosen: the copy fails and says so.
    dialogs.queuePath(dir.filePath("chosen.flb"));
    // A path is now queued, but there is still no template, so the copy has no source: an error
    // prompt names the failure and no logbook is recorded.
    ResetUserSettings(programFolder);
    EXPECT_EQ(prompts.texts("error"),
              QStringList{"The source file could not be copied to the chosen target file"});
    EXPECT_FALSE(RegValueExists("\\Main", "FileName_Caption"));

    // The demo folder cannot be made: an existing logbook chosen is taken as it is.
    writeFile(programFolder + "FLIni.cfg", "template");
    // A plain file at the folder's path keeps the folder from being made, which sends the reset to
    // the dialog even though a template exists now.
    writeFile(QDir::homePath() + "/Documents/My Logbooks", "a file in the way");
    writeFile(dir.filePath("mine.flb"), "mine");
    dialogs.queuePath(dir.filePath("mine.flb"));
    // An existing file chosen in the dialog becomes the logbook unchanged; the template does not
    // overwrite it.
    ResetUserSettings(programFolder);
    EXPECT_EQ(ReadRegString("\\Main", "FileName_Caption"), dir.filePath("mine.flb"));
    EXPECT_EQ(readFile(dir.filePath("mine.flb")), "mine");

    // A new name: the template is copied there.
    dialogs.queuePath(dir.filePath("fresh.flb"));
    // A chosen path with no file there receives a copy of the template.
    ResetUserSettings(programFolder);
    EXPECT_EQ(readFile(dir.filePath("fresh.flb")), "template");
}

using CommandLine = StartupFixture;

// Switches match only as whole arguments, and case is ignored. "-NBI", "-Over", "-log" and
// "-ddata" set their flags, and "-rms" clears ShowSplash.
TEST_F(CommandLine, SwitchesAreWholeArgumentsInAnyCase) {
    ApplyCommandLine({"-NBI", "-Over", "-log", "-ddata", "-rms"});
    EXPECT_TRUE(AppContext().Switches.NonBlockingIrDA);
    EXPECT_TRUE(AppContext().Switches.ShowComponentVersions);
    EXPECT_TRUE(AppContext().Switches.NoErrorLog);
    EXPECT_TRUE(AppContext().Switches.ShowSelectionInfo);
    EXPECT_FALSE(AppContext().Switches.ShowSplash);

    // Flags set by hand before the call show which ones the unmatched arguments leave as they are.
    context.Switches.ShowSplash = true;
    context.Switches.NonBlockingIrDA = false;
    // "-nbix" and "-rmsx" are longer than any switch and match nothing, and a path containing
    // "-log" and "-rmr" is not read as switches. NoErrorLog and ShowComponentVersions were true
    // after the first call and read false afterwards, so each call sets them from its own
    // arguments.
    ApplyCommandLine({"-nbix", "/data/my-log-rmr.flb", "-rmsx"});
    EXPECT_FALSE(AppContext().Switches.NonBlockingIrDA);
    EXPECT_FALSE(AppContext().Switches.NoErrorLog);
    EXPECT_FALSE(AppContext().Switches.ShowComponentVersions);
    EXPECT_TRUE(AppContext().Switches.ShowSplash);
}

TEST_F(CommandLine, RemovalSwitches) {
    WriteRegString("\\Main", "FileName_Caption", "/x.flb");
    WriteRegString("\\Main", "Keep", "1");
    // "-RML" removes only FileName_Caption from \Main, and its other values stay.
    ApplyCommandLine({"-RML"});
    EXPECT_FALSE(RegValueExists("\\Main", "FileName_Caption"));
    EXPECT_TRUE(RegValueExists("\\Main", "Keep"));

    WriteRegString("\\Dive", "ShowCmd", "3");
    // "-rmr" removes whole user sections, \Main and \Dive alike. "-rml" given with it does not
    // bring \Main back when it deletes its value.
    ApplyCommandLine({"-rml", "-rmr"});
    EXPECT_FALSE(UserSettings().sectionExists("\\Main"));
    EXPECT_FALSE(UserSettings().sectionExists("\\Dive"));
    EXPECT_FALSE(UserSettings().sectionExists("\\Main")) << "-rml does not bring it back";
}

// The logbook is the last non-switch argument that names an existing file. The two halves of a
// path split at its blank are joined with a space, empty arguments and switches are skipped, and a
// later argument naming no file does not replace an earlier one.
TEST_F(CommandLine, TheLogbookArgument) {
    const QString spaced = dir.filePath("my dives.flb");
    const QString a = dir.filePath("a.flb");
    const QString b = dir.filePath("b.flb");
    const QString dashed = dir.filePath("-log");
    for (const QString& f : {spaced, a, b, dashed})
        writeFile(f, "x");
    const QString half1 = dir.filePath("my");
    struct Case {
        QStringList args;
        QString expected;
    };
    const Case cases[] = {
        {{half1, "dives.flb"}, spaced}, // split at the blank, joined again
        {{a, b}, b},                    // the later one wins
        {{a, "", "-nbi"}, a},           // empty and switch arguments are skipped
        {{dir.filePath("missing.flb")}, QString()},
        {{a, dir.filePath("missing.flb")}, a},
        {{}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join('|').toStdString());
        // A stale value is set before each call, so an empty expectation shows that the call
        // clears the logbook rather than keeping the earlier one.
        context.Switches.CommandLineLogbook = "stale";
        ApplyCommandLine(c.args);
        EXPECT_EQ(AppContext().Switches.CommandLineLogbook, c.expected);
    }
    // A file whose name looks like a switch, given with its folder, is a file.
    ApplyCommandLine({dashed});
    EXPECT_EQ(AppContext().Switches.CommandLineLogbook, dashed);
    EXPECT_FALSE(AppContext().Switches.NoErrorLog);
}

using StartupChecks = StartupFixture;

// RunStartupChecks takes the program path and its arguments. It sets the registry base key and the
// program folder, applies the arguments and reads the splash setting. Only the exact text "False"
// turns the splash off; an absent value, "false" and "True" all leave it on.
TEST_F(StartupChecks, RunInOrderAndSetTheSwitches) {
    installGoodServers();
    // With a user InstallationTime and no record file, no settings reset runs, so no dialog opens.
    WriteRegString({}, "InstallationTime", "46000.5");
    context.Switches.RegistryBaseKey.clear();
    const QString program = programFolder + "Fathomlog";
    struct Case {
        const char* splashValue; // nullptr: missing
        bool expected;
    };
    for (const Case c :
         {Case{nullptr, true}, Case{"False", false}, Case{"false", true}, Case{"True", true}}) {
        UserSettings().removeSection("\\UserName");
        // The base key is set only while the splash value is written and is cleared again, so the
        // expectation after the call shows that RunStartupChecks sets the key itself.
        context.Switches.RegistryBaseKey = "Software\\Fathomlog";
        if (c.splashValue)
            WriteRegString("\\UserName", "CheckBoxSplash_Checked", c.splashValue);
        context.Switches.RegistryBaseKey.clear();
        // NonBlockingIrDA, set true before each run, reads false afterwards because no "-nbi" is
        // given.
        context.Switches.NonBlockingIrDA = true;
        ASSERT_TRUE(RunStartupChecks({program, {"-log"}}));
        EXPECT_EQ(AppContext().Switches.ShowSplash, c.expected)
            << (c.splashValue ? c.splashValue : "missing");
        EXPECT_FALSE(AppContext().Switches.NonBlockingIrDA);
        EXPECT_EQ(AppContext().Switches.RegistryBaseKey, "Software\\Fathomlog");
        EXPECT_EQ(AppContext().ProgramFolder(), programFolder);
        EXPECT_TRUE(AppContext().Switches.NoErrorLog);
    }
    EXPECT_TRUE(prompts.log().empty());
    EXPECT_TRUE(dialogs.requests().empty());
}

// With no server installed, the first component question comes before any settings work. Abort
// makes RunStartupChecks return false before "-rmr" removes anything, so Directory keeps its
// value.
TEST_F(StartupChecks, AbortEndsBeforeTheSettingsAreTouched) {
    WriteRegString({}, "Directory", "/kept/");
    prompts.queue(Answer::Abort);
    EXPECT_FALSE(RunStartupChecks({programFolder + "Fathomlog", {"-rmr"}}));
    EXPECT_EQ(prompts.texts("abortIgnore"),
              QStringList{"Calculate.dll error: No Inproc/LocalServer found."});
    EXPECT_EQ(ReadRegString({}, "Directory"), "/kept/");
}

// Only "1", "2" and "3" map to a window state; "0", "4" and an empty text give none.
TEST_F(StartupChecks, ChildWindowStatesReadOnlyKnownValues) {
    for (const auto& [text, expected] :
         std::vector<std::pair<QString, std::optional<platform::settings::ShowCmd>>>{
             {"1", platform::settings::ShowCmd::Normal},
             {"2", platform::settings::ShowCmd::Minimized},
             {"3", platform::settings::ShowCmd::Maximized},
             {"0", std::nullopt},
             {"4", std::nullopt},
             {"", std::nullopt}}) {
        WriteRegString("\\DiveTable", "ShowCmd", text);
        EXPECT_EQ(StoredChildWindowState("\\DiveTable"), expected) << text.toStdString();
    }
}
