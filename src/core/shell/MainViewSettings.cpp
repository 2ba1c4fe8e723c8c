/*
 * Reads and writes the main window's view choices one key at a time in the Main section. Each mark
 * is stored under its action's name plus "_Checked", the three background colours and the cursor
 * colour under "_Tag", and the workload button's picture index under its own key. One table of
 * action names with pointers to the TViewChoices fields drives both Read and Write, so a mark
 * added there is stored and restored alike. Read starts from a copy of the defaults and replaces
 * only the values that are present and readable.
 */
#include "core/shell/MainViewSettings.h"

#include "core/base/Registry.h"
#include "core/base/settings/SettingsSections.h"
#include "core/base/settings/SettingsText.h"

#include <array>

namespace {

// One stored mark: the action name that forms the key, and the TViewChoices field it fills; the
// member pointer lets both loops reach any of the bool fields.
struct Mark {
    const char* Action;
    bool TViewChoices::*Field;
};

// In the order the main window has always written them.
constexpr std::array<Mark, 8> kMarks{{{"CursorCross", &TViewChoices::CursorCross},
                                      {"CursorDiver", &TViewChoices::CursorDiver},
                                      {"CursorLine", &TViewChoices::CursorLine},
                                      {"ViewPanels", &TViewChoices::ViewPanels},
                                      {"ViewRemarks", &TViewChoices::ViewRemarks},
                                      {"ViewTemperature", &TViewChoices::ViewTemperature},
                                      {"ViewPictures", &TViewChoices::ViewPictures},
                                      {"ViewFish", &TViewChoices::ViewFish}}};

constexpr std::array<const char*, 3> kBackgrounds{"BackgroundColor1", "BackgroundColor2",
                                                  "BackgroundColor3"};
const QString kWorkLoadImage = QStringLiteral("ToolButton21_ImageIndex");

QString checkedName(const char* action) {
    return QLatin1String(action) + QLatin1String("_Checked");
}
QString tagName(const char* action) {
    return QLatin1String(action) + QLatin1String("_Tag");
}

// Presence is checked first so that a missing key keeps the fallback; only a present key goes
// through ReadRegBool.
bool readMark(const QString& name, bool fallback) {
    return RegValueExists(MainSection, name) ? ReadRegBool(MainSection, name) : fallback;
}

// A missing key or a text such as "abc" fails toInt and keeps the fallback; "255" reads as 255.
int readNumber(const QString& name, int fallback) {
    bool ok = false;
    const int v = ReadRegString(MainSection, name).toInt(&ok);
    return ok ? v : fallback;
}

} // namespace

TMainViewSettings TMainViewSettings::Read(const TMainViewSettings& defaults) {
    TMainViewSettings s = defaults;
    for (const Mark& m : kMarks)
        s.View.*m.Field = readMark(checkedName(m.Action), s.View.*m.Field);
    for (std::size_t i = 0; i < kBackgrounds.size(); ++i) {
        s.View.Background[i] = readMark(checkedName(kBackgrounds[i]), s.View.Background[i]);
        s.View.BackgroundTag[i] = readNumber(tagName(kBackgrounds[i]), s.View.BackgroundTag[i]);
    }
    s.View.CursorLineTag = readNumber(tagName("CursorLine"), s.View.CursorLineTag);
    s.WorkLoadImageIndex = readNumber(kWorkLoadImage, s.WorkLoadImageIndex);
    return s;
}

// Over the struct's own defaults: CursorLine, ViewPanels, ViewRemarks and the first background
// marked, background tags 0, cursor colour 16776960 and workload picture 24.
TMainViewSettings TMainViewSettings::Read() {
    return Read(TMainViewSettings{});
}

// Every value is written as text, the marks through BoolText, under the same keys that Read looks
// up.
void TMainViewSettings::Write() const {
    for (const Mark& m : kMarks)
        WriteRegString(MainSection, checkedName(m.Action), BoolText(View.*m.Field));
    for (std::size_t i = 0; i < kBackgrounds.size(); ++i) {
        WriteRegString(MainSection, checkedName(kBackgrounds[i]), BoolText(View.Background[i]));
        WriteRegString(MainSection, tagName(kBackgrounds[i]),
                       QString::number(View.BackgroundTag[i]));
    }
    WriteRegString(MainSection, tagName("CursorLine"), QString::number(View.CursorLineTag));
    WriteRegString(MainSection, kWorkLoadImage, QString::number(WorkLoadImageIndex));
}
