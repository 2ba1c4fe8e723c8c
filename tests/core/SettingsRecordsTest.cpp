// The typed settings records against the settings file itself: the exact section, value names and
// texts they store, and what they read when values are missing or odd.
#include "core/base/AppContext.h"
#include "core/base/ProgramIdentity.h"
#include "core/base/ProgramOptions.h"
#include "core/base/Registry.h"
#include "core/base/settings/DiveTemplateSettings.h"
#include "core/base/settings/EditSettings.h"
#include "core/base/settings/InstallationSettings.h"
#include "core/base/settings/MainSettings.h"
#include "core/base/settings/PalmSettings.h"
#include "core/base/settings/TransferSettings.h"
#include "core/base/settings/WindowSettings.h"
#include "core/shell/MainViewSettings.h"
#include "core/units/UnitSettings.h"
#include "platform/settings/SettingsStore.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using Values = std::map<QString, QString>;

// Same arrangement as the other settings tests: its own base key, whose file is emptied before
// each test.
struct SettingsRecords : ::testing::Test {
    void SetUp() override {
        context.Switches.RegistryBaseKey = QStringLiteral("Software\\FathomlogSettingsRecordsTest");
        UserSettings().removeSection({});
    }

    TAppContext context;

    // Every value of the section, read from the file by a store of its own.
    static Values stored(const QString& section) {
        // A separate store opened on the same file path reads the section, so the checks see what
        // reached the file rather than what the record classes return.
        const platform::settings::SettingsStore file(UserSettings().filePath());
        Values v;
        // A name listed without a readable value shows up as (unreadable), so the map comparison
        // fails and names it.
        for (const QString& name : file.valueNames(section))
            v[name] = file.value(section, name).value_or(QStringLiteral("(unreadable)"));
        return v;
    }
};

// Field-by-field equality over every view choice, the three background marks and tags, the cursor
// tag and the work-load image index.
bool sameView(const TMainViewSettings& a, const TMainViewSettings& b) {
    const TViewChoices &x = a.View, &y = b.View;
    return x.CursorLine == y.CursorLine && x.CursorCross == y.CursorCross &&
           x.CursorDiver == y.CursorDiver && x.ViewPanels == y.ViewPanels &&
           x.ViewRemarks == y.ViewRemarks && x.ViewTemperature == y.ViewTemperature &&
           x.ViewPictures == y.ViewPictures && x.ViewFish == y.ViewFish &&
           x.Background == y.Background && x.BackgroundTag == y.BackgroundTag &&
           x.CursorLineTag == y.CursorLineTag && a.WorkLoadImageIndex == b.WorkLoadImageIndex;
}

// Sets enough fields to put both True and False marks, and numbers other than 0 and 1, into the
// file. Fields it leaves alone, such as ViewRemarks, are written from the record's defaults.
TMainViewSettings changedView() {
    TMainViewSettings s;
    TViewChoices& v = s.View;
    v.CursorLine = false;
    v.CursorCross = true;
    v.ViewPanels = false;
    v.ViewFish = true;
    v.Background = {false, true, false};
    v.BackgroundTag = {1, 2, 3};
    v.CursorLineTag = 255;
    s.WorkLoadImageIndex = 7;
    return s;
}

// Three options are moved away from their defaults, so the round trip can tell a stored value from
// a default.
TProgramOptions changedOptions() {
    TProgramOptions o;
    o.CheckBoxSplash = false;
    o.CheckBoxGenStop = true;
    o.UpDownMax = 250;
    return o;
}

} // namespace

// Each case empties the file, runs its writer and compares the whole section with the expected
// map. An extra, missing or renamed value therefore fails as surely as a wrong text. Finally the
// record's own reader must return what was written.
TEST_F(SettingsRecords, WriteExactlyTheStoredNamesAndTextsAndReadThemBack) {
    struct Case {
        const char* record;
        QString section;
        std::function<void()> write;
        std::function<bool()> readsBack;
        Values expected; // the whole section
    };
    // Files[1] and Files[9] land in OldFileName1 and OldFileName9; every slot between is still
    // written, as an empty text.
    TReopenSettings reopen;
    reopen.Files[1] = QStringLiteral("/logs/last.flb");
    reopen.Files[9] = QStringLiteral("/logs/oldest.flb");
    const TEditSettings edit{true, false};
    // The fields map to CheckBoxShallow_Checked, EditShallow_Tag and CheckBoxOrvistoTime_Checked,
    // so 150 is stored as the text 150.
    const TTransferSettings transfer{true, 150, false};
    const TDiveTemplateSettings diveTemplate{false, true};
    // Fields in the order of the stored names below: length, pressure, temperature, volume,
    // weight, coordinate.
    const TUnitSettings units{1, 0, 1, 0, 1, 1};
    const TInstallationSettings installation{
        QStringLiteral("/opt/fathomlog/"), QStringLiteral("45000.5"), QStringLiteral("Fathomlog")};
    // The installation case uses an empty section, the file's top level. The palm case stores
    // ImportStatus as -1 after a reset, while a missing value reads as 0.
    const Case cases[] = {
        {"installation record",
         QString(),
         [&] {
             installation.Write();
             // The version is written apart from Write(), and Read() does not return it, so only
             // the expected map checks its text.
             TInstallationSettings::WriteSoftwareVersion(ProgramVersion);
         },
         [&] {
             const auto r = TInstallationSettings::Read();
             return r.Directory == installation.Directory &&
                    r.InstallationTime == installation.InstallationTime &&
                    r.OriginalName == installation.OriginalName;
         },
         {{"Directory", "/opt/fathomlog/"},
          {"InstallationTime", "45000.5"},
          {"OriginalName", "Fathomlog"},
          {"SWVersion", "00004F4D"}}},
        {"main single values",
         "\\Main",
         [] {
             TMainSettings::WriteLogbookFileName(QStringLiteral("/logs/a.flb"));
             TMainSettings::WriteMyDocumentsFolder(QStringLiteral("/home/diver/Documents/"));
         },
         [] {
             return TMainSettings::LogbookFileName() == "/logs/a.flb" &&
                    TMainSettings::MyDocumentsFolder() == "/home/diver/Documents/";
         },
         {{"FileName_Caption", "/logs/a.flb"}, {"MyDocuments", "/home/diver/Documents/"}}},
        {"reopen list",
         "\\Main",
         [&] { reopen.Write(); },
         [&] { return TReopenSettings::Read().Files == reopen.Files; },
         {{"OldFileName1", "/logs/last.flb"},
          {"OldFileName2", ""},
          {"OldFileName3", ""},
          {"OldFileName4", ""},
          {"OldFileName5", ""},
          {"OldFileName6", ""},
          {"OldFileName7", ""},
          {"OldFileName8", ""},
          {"OldFileName9", "/logs/oldest.flb"}}},
        {"main view",
         "\\Main",
         [] { changedView().Write(); },
         [] { return sameView(TMainViewSettings::Read(), changedView()); },
         {{"CursorCross_Checked", "True"},
          {"CursorDiver_Checked", "False"},
          {"CursorLine_Checked", "False"},
          {"ViewPanels_Checked", "False"},
          {"ViewRemarks_Checked", "True"},
          {"ViewTemperature_Checked", "False"},
          {"ViewPictures_Checked", "False"},
          {"ViewFish_Checked", "True"},
          {"BackgroundColor1_Checked", "False"},
          {"BackgroundColor2_Checked", "True"},
          {"BackgroundColor3_Checked", "False"},
          {"BackgroundColor1_Tag", "1"},
          {"BackgroundColor2_Tag", "2"},
          {"BackgroundColor3_Tag", "3"},
          {"CursorLine_Tag", "255"},
          {"ToolButton21_ImageIndex", "7"}}},
        {"edit",
         "\\Edit",
         [&] { edit.Write(); },
         [&] { return TEditSettings::Read() == edit; },
         {{"RadioButtonFull_Checked", "True"}, {"CheckBoxT1_Checked", "False"}}},
        {"palm after a reset",
         "\\Palm",
         [] { TPalmSettings::AfterReset().Write(); },
         [] { return TPalmSettings::Read() == TPalmSettings::AfterReset(); },
         {{"ImportSub", ""}, {"ImportFull", ""}, {"ImportStatus", "-1"}}},
        {"transfer",
         "\\TransferSettings",
         [&] { transfer.Write(); },
         [&] { return TTransferSettings::Read() == transfer; },
         {{"CheckBoxShallow_Checked", "True"},
          {"EditShallow_Tag", "150"},
          {"CheckBoxOrvistoTime_Checked", "False"}}},
        {"dive template",
         "\\DiveTemplate",
         [&] { diveTemplate.Write(); },
         [&] { return TDiveTemplateSettings::Read() == diveTemplate; },
         {{"UseTempl_Checked", "False"}, {"rbLastDive_Checked", "True"}}},
        {"units",
         "\\SetUnits",
         [&] { units.Write(); },
         [&] { return TUnitSettings::Read(TUnitSettings{}) == units; },
         {{"rgLen_ItemIndex", "1"},
          {"rgPressure_ItemIndex", "0"},
          {"rgTemp_ItemIndex", "1"},
          {"rgVolume_ItemIndex", "0"},
          {"rgWeight_ItemIndex", "1"},
          {"rgCoordinate_ItemIndex", "1"}}},
        {"first-show flag",
         "\\About",
         [] { TWindowSettings{QStringLiteral("\\About")}.MarkFirstShown("ButtonOK_Tag"); },
         [] {
             // MarkFirstShown stores 1 under the given name, and FirstShowFlag reads that name
             // back as a number.
             return TWindowSettings{QStringLiteral("\\About")}.FirstShowFlag("ButtonOK_Tag") == 1;
         },
         {{"ButtonOK_Tag", "1"}}},
        {"tool tips after a reset",
         "\\UserName",
         [] { TProgramOptions::WriteShowToolTips(true); },
         [] { return TProgramOptions::ReadShowToolTips(); },
         {{"CheckBoxToolTips_Checked", "True"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // Several cases write to \Main, so clearing per case keeps an earlier case's names out of
        // this section's map.
        UserSettings().removeSection({});
        c.write();
        EXPECT_EQ(stored(c.section), c.expected);
        EXPECT_TRUE(c.readsBack());
    }
}

TEST_F(SettingsRecords, ProgramOptionsKeepTheirSectionAndNames) {
    changedOptions().Write();
    const Values v = stored("\\UserName");
    // One stored value per entry of OptionSwitches(), plus one more, all under \UserName.
    EXPECT_EQ(v.size(), OptionSwitches().size() + 1);
    EXPECT_EQ(v.at("CheckBoxSplash_Checked"), "False");
    EXPECT_EQ(v.at("CheckBoxGenStop_Checked"), "True");
    // Write stores the tool-tip mark as True, though changedOptions does not touch it.
    EXPECT_EQ(v.at("CheckBoxToolTips_Checked"), "True");
    EXPECT_EQ(v.at("UpDownMax_Position"), "250");
    EXPECT_EQ(TProgramOptions::Read(), changedOptions());
    EXPECT_FALSE(TProgramOptions::ReadShowSplash());
}

// With an empty file most readers give empty texts, 0 and false, but the program options and the
// view choices come back as the defaults of their records.
TEST_F(SettingsRecords, MissingValuesReadAsEmptyZeroFalseOrTheDefault) {
    const auto installation = TInstallationSettings::Read();
    EXPECT_TRUE(installation.Directory.isEmpty());
    EXPECT_TRUE(installation.InstallationTime.isEmpty());
    EXPECT_TRUE(installation.OriginalName.isEmpty());
    EXPECT_TRUE(TMainSettings::LogbookFileName().isEmpty());
    EXPECT_TRUE(TMainSettings::MyDocumentsFolder().isEmpty());
    EXPECT_TRUE(TMainSettings::DatabasePassword().isEmpty());
    EXPECT_EQ(TReopenSettings::Read().Files, TReopenSettings{}.Files);
    EXPECT_EQ(TEditSettings::Read(), (TEditSettings{false, false}));
    // A missing ImportStatus reads 0, not the -1 that a reset writes.
    EXPECT_EQ(TPalmSettings::Read(), (TPalmSettings{QString(), QString(), 0}));
    EXPECT_EQ(TTransferSettings::Read(), (TTransferSettings{false, 0, false}));
    EXPECT_EQ(TDiveTemplateSettings::Read(), (TDiveTemplateSettings{false, false}));
    EXPECT_EQ(TWindowSettings{QStringLiteral("\\DiveTable")}.ShowCmd(), 0);
    // The argument is where reading starts, yet missing values give TUnitSettings{} rather than
    // the ones passed in.
    EXPECT_EQ(TUnitSettings::Read(TUnitSettings{1, 1, 1, 1, 1, 1}), TUnitSettings{});
    // Options and view choices keep the program's defaults.
    EXPECT_EQ(TProgramOptions::Read(), TProgramOptions{});
    EXPECT_TRUE(TProgramOptions::ReadShowSplash());
    EXPECT_TRUE(TProgramOptions::ReadShowToolTips());
    EXPECT_TRUE(sameView(TMainViewSettings::Read(), TMainViewSettings{}));
    TMainViewSettings own;
    own.WorkLoadImageIndex = 3;
    // Read(own) falls back to the passed record for missing values, so its image index 3 survives
    // an empty file.
    EXPECT_EQ(TMainViewSettings::Read(own).WorkLoadImageIndex, 3);
}

TEST_F(SettingsRecords, OddTextsReadAsTheProgramAlwaysReadThem) {
    struct Case {
        const char* section;
        const char* name;
        const char* text;
        std::function<bool()> holds;
    };
    // Marks are matched case-sensitively: lower-case true leaves tool tips off, and lower-case
    // false leaves the splash on.
    const Case cases[] = {
        // A stored mark other than "True" is off; a number that is no number keeps the default.
        {"\\Main", "ViewRemarks_Checked", "yes",
         [] { return !TMainViewSettings::Read().View.ViewRemarks; }},
        {"\\Main", "CursorLine_Tag", "aqua",
         [] {
             // aqua is no number, so the tag keeps the TViewChoices default.
             return TMainViewSettings::Read().View.CursorLineTag == TViewChoices{}.CursorLineTag;
         }},
        // Tool tips need "True" once stored; the splash shows unless "False".
        {"\\UserName", "CheckBoxToolTips_Checked", "true",
         [] { return !TProgramOptions::ReadShowToolTips(); }},
        {"\\UserName", "CheckBoxSplash_Checked", "false",
         [] { return TProgramOptions::ReadShowSplash(); }},
        {"\\UserName", "CheckBoxSplash_Checked", "False",
         [] { return !TProgramOptions::ReadShowSplash(); }},
        {"\\Palm", "ImportStatus", "3x", [] { return TPalmSettings::Read().ImportStatus == 0; }},
        {"\\DiveTable", "ShowCmd", "3",
         [] { return TWindowSettings{QStringLiteral("\\DiveTable")}.ShowCmd() == 3; }},
        {"\\Main", "DatabasePassword", "secret",
         [] { return TMainSettings::DatabasePassword() == "secret"; }},
    };
    for (const Case& c : cases) {
        // The trace names both the value and its text, since CheckBoxSplash_Checked appears in two
        // cases.
        SCOPED_TRACE(std::string(c.name) + " = " + c.text);
        UserSettings().removeSection({});
        // The raw text is stored with setValue, bypassing the typed writers, so the reader sees
        // exactly that text.
        UserSettings().setValue(c.section, c.name, c.text);
        EXPECT_TRUE(c.holds());
    }
}

TEST_F(SettingsRecords, TheLogbookFileNameIsRemovedAlone) {
    TMainSettings::WriteLogbookFileName(QStringLiteral("/logs/a.flb"));
    TMainSettings::WriteMyDocumentsFolder(QStringLiteral("/docs/"));
    // Only FileName_Caption goes; MyDocuments stays in \Main.
    TMainSettings::RemoveLogbookFileName();
    EXPECT_EQ(stored("\\Main"), (Values{{"MyDocuments", "/docs/"}}));
}
