// The dive editor's rules: read-only fields by family, profile, gauge mode and gas displays; the
// altitude class list; the choice lists' encodings; the page tables; the check-list colours; the
// filter that keeps the edited dive listed.

#include "logbook/editor/EditorRules.h"
#include "logbook/editor/CheckListColours.h"
#include "logbook/editor/EditSession.h"
#include "logbook/editor/EditorOptions.h"
#include "logbook/editor/PageTables.h"

#include <gtest/gtest.h>

namespace {

// Flag bits used by the gas-display rows: kMulti goes in a shown profile's settings, and kTwoGas
// and kThreeGas go in its flags. The rows expect more than one editable gas only when kMulti is
// set and the family allows it.
constexpr std::uint32_t kMulti = 0x40000000u, kTwoGas = 0x00800000u, kThreeGas = 0x01000000u;

// Fills TShownProfileFacts in field order. It defaults to no flags, no settings and no tank
// pressures recorded in the shown profile.
TShownProfileFacts Shown(std::uint8_t family, std::uint32_t flags = 0, std::uint32_t settings = 0,
                         std::array<bool, 3> pressures = {}) {
    return {family, flags, settings, pressures};
}

// One row of expected results: the family the rules report, whether the dive computer fields and
// RepetitiveNo are read-only, and per-tank read-only flags for pressures and gases, tank 1 first.
struct RulesCase {
    const char* name;
    TEditorDiveFacts dive;
    int family;
    bool dcReadOnly, repNoReadOnly;
    std::array<bool, 3> pressures, gases;
};

// Builds the facts the rules read. With no shown profile given, Profile stays empty, which the
// "without a shown profile" rows rely on.
TEditorDiveFacts Dive(qint64 type, bool hasProfile, std::uint32_t mode = 0,
                      std::optional<TShownProfileFacts> shown = std::nullopt) {
    TEditorDiveFacts d;
    d.DiveComputerType = type;
    d.HasProfile = hasProfile;
    d.Mode = mode;
    d.Profile = shown;
    return d;
}

// Type 17 carries its family in bits 12 to 19.
constexpr qint64 Type17(int family) {
    // Example: Type17(24) is (24 << 12) | 17 = 98304 + 17 = 98321. The rows expect EditorRules to
    // report family 24 from it, not 17.
    return (qint64(family) << 12) | 17;
}

// Without a profile nothing is read-only, even when a shown profile reports pressures. Only some
// families (0, 20, 24, 28, and 1 through type 17) take tank pressures from the shown profile;
// family 2 does not. In the three-gas rows the reported family is the dive's type (1), not the
// shown profile's family.
const RulesCase kRules[] = {
    {"no profile", Dive(16, false), 16, false, false, {}, {}},
    {"no profile, family 0 with a profile shown",
     Dive(0, false, 0, Shown(0, 0, 0, {1, 1, 1})),
     0,
     false,
     false,
     {},
     {}},
    {"family 16", Dive(16, true, 0, Shown(16)), 16, true, false, {}, {true, false, false}},
    {"family 20",
     Dive(20, true, 0, Shown(20)),
     20,
     true,
     false,
     {true, false, false},
     {true, false, false}},
    {"family 20 without a shown profile",
     Dive(20, true),
     20,
     true,
     false,
     {true, false, false},
     {true, false, false}},
    {"family 0: pressures and gases from the profile",
     Dive(0, true, 0, Shown(0, 0, 0, {true, false, true})),
     0,
     true,
     true,
     {true, false, true},
     {true, true, true}},
    {"family 0 without a shown profile", Dive(0, true), 0, true, true, {}, {true, false, false}},
    {"family 24",
     Dive(24, true, 0, Shown(24, 0, 0, {true, true, false})),
     24,
     true,
     false,
     {true, true, false},
     {true, true, true}},
    {"family 28",
     Dive(28, true, 0, Shown(28, 0, 0, {true, true, true})),
     28,
     true,
     false,
     {true, true, true},
     {true, false, false}},
    {"family 18 keeps RepetitiveNo read-only",
     Dive(18, true, 0, Shown(18)),
     18,
     true,
     true,
     {},
     {true, false, false}},
    {"family 2: pressures not from the profile",
     Dive(2, true, 0, Shown(2, 0, 0, {1, 1, 1})),
     2,
     true,
     true,
     {},
     {true, false, false}},
    {"type 17 of family 24",
     Dive(Type17(24), true, 0, Shown(24, 0, 0, {true, false, false})),
     24,
     true,
     false,
     {true, false, false},
     {true, true, true}},
    {"type 17 of family 1",
     Dive(Type17(1), true, 0, Shown(1, 0, 0, {false, true, false})),
     1,
     true,
     true,
     {false, true, false},
     {true, false, false}},
    {"type 17 of family 20",
     Dive(Type17(20), true, 0, Shown(20)),
     20,
     true,
     false,
     {true, false, false},
     {true, false, false}},
    {"gauge mode: every gas editable",
     Dive(0, true, 0x1000, Shown(0)),
     0,
     true,
     true,
     {},
     {false, false, false}},
    {"two-gas display",
     Dive(1, true, 0, Shown(1, kTwoGas, kMulti)),
     1,
     true,
     true,
     {},
     {true, false, false}},
    {"three-gas display",
     Dive(1, true, 0, Shown(19, kTwoGas | kThreeGas, kMulti)),
     1,
     true,
     true,
     {},
     {true, true, true}},
    {"three gases but tank 2's flag clear",
     Dive(1, true, 0, Shown(2, kThreeGas, kMulti)),
     1,
     true,
     true,
     {},
     {true, false, true}},
    {"gas flags without the multi-gas setting",
     Dive(1, true, 0, Shown(1, kTwoGas | kThreeGas, 0)),
     1,
     true,
     true,
     {},
     {true, false, false}},
    {"gas flags of another model family",
     Dive(16, true, 0, Shown(16, kTwoGas | kThreeGas, kMulti)),
     16,
     true,
     false,
     {},
     {true, false, false}},
};

// SCOPED_TRACE puts the row's name on any failure, since all rows share one loop.
TEST(EditorRules, ReadOnlyFieldsByDive) {
    for (const RulesCase& c : kRules) {
        SCOPED_TRACE(c.name);
        const TEditorRules r = EditorRules(c.dive);
        EXPECT_EQ(r.Family, c.family);
        EXPECT_EQ(r.DiveComputerFieldsReadOnly, c.dcReadOnly);
        EXPECT_EQ(r.RepetitiveNoReadOnly, c.repNoReadOnly);
        EXPECT_EQ(r.PressuresReadOnly, c.pressures);
        EXPECT_EQ(r.GasReadOnly, c.gases);
    }
}

// Checks the per-field lookup against the family 20 rules. nullopt marks fields that no read-only
// rule covers. Tank 2 and 3 pressures and gases are editable here because family 20 locks only
// tank 1.
TEST(EditorRules, FieldsFollowTheirRule) {
    const TEditorDiveFacts dive = Dive(20, true, 0, Shown(20));
    const TEditorRules r = EditorRules(dive);
    const std::pair<const char*, std::optional<bool>> fields[] = {
        {"Date", true},           {"MaxDepth", true},
        {"NoFlyBefore", true},    {"MinWaterTemperature", true},
        {"RepetitiveNo", false},  {"OutTime", true},
        {"CNSBefore", true},      {"PStart", true},
        {"PEnd", true},           {"PStart2", false},
        {"PEnd3", false},         {"O2Fraction", true},
        {"PPO2Limit", true},      {"O2Fraction2", false},
        {"PPO2Limit3", false},    {"Remarks", std::nullopt},
        {"Weight", std::nullopt},
    };
    // The field names are plain Latin-1 literals, converted here because FieldReadOnly takes a
    // QString.
    for (const auto& [field, readOnly] : fields)
        EXPECT_EQ(FieldReadOnly(r, QString::fromLatin1(field)), readOnly) << field;
    // Without a profile only the computed ones stay read-only.
    const TEditorRules hand = EditorRules(Dive(20, false));
    EXPECT_EQ(FieldReadOnly(hand, "Date"), false);
    EXPECT_EQ(FieldReadOnly(hand, "PStart"), false);
    EXPECT_EQ(FieldReadOnly(hand, "CNSAfter"), true);
    // Derived tank data, pressure differences and the MODT values are read-only whether or not the
    // dive has a profile.
    for (const char* computed :
         {"Tank1Query.Volume", "Tank2Query.NominalPressure", "Tank3Query.TankType.Text",
          "DPressure", "DPressure3", "MODT1", "MODT2"})
        EXPECT_EQ(FieldReadOnly(hand, QString::fromLatin1(computed)), true) << computed;
}

// An item of -1 means the combo box has no selection.
struct AltitudeCase {
    const char* name;
    bool hasProfile;
    int altitudeIdx, lengthUnit;
    QStringList items;
    int item;
};

// A hand-entered dive offers all five classes in the user's length unit (0 metres, 1 feet). A
// profile dive shows only its stored class, index 5 as "Vacuum", and nothing for an index out of
// range.
TEST(EditorRules, AltitudeClassList) {
    const QStringList metres{"0m ... 850m", "850m ... 1650m", "1650m ... 2650m", "2650m ... 4000m",
                             ">4000m"};
    const AltitudeCase cases[] = {
        {"hand-entered: five classes", false, 2, 0, metres, 2},
        {"hand-entered in feet",
         false,
         0,
         1,
         {"0ft ... 2800ft", "2800ft ... 5400ft", "5400ft ... 8700ft", "8700ft ... 13100ft",
          ">13100ft"},
         0},
        {"hand-entered vacuum: no selection", false, 5, 0, metres, -1},
        {"hand-entered out of range", false, -1, 0, metres, -1},
        {"profile: the stored class alone", true, 3, 0, {"2650m ... 4000m"}, 0},
        {"profile: vacuum shown", true, 5, 1, {"Vacuum"}, 0},
        {"profile: out of range shows nothing", true, 9, 0, {}, -1},
    };
    for (const AltitudeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TEditorDiveFacts dive;
        dive.HasProfile = c.hasProfile;
        dive.AltitudeIdx = c.altitudeIdx;
        dive.LengthUnit = c.lengthUnit;
        const TEditorRules r = EditorRules(dive);
        EXPECT_EQ(r.AltitudeItems, c.items);
        EXPECT_EQ(r.AltitudeItem, c.item);
        EXPECT_EQ(r.AltitudeReadOnly, c.hasProfile);
    }
    // A hand-picked class 4 is stored, while 5 is not, as it is never in the hand list. With a
    // profile no altitude is stored at all.
    TEditorDiveFacts hand;
    EXPECT_EQ(AltitudeToStore(EditorRules(hand), 4), 4);
    EXPECT_EQ(AltitudeToStore(EditorRules(hand), 5), std::nullopt);
    hand.HasProfile = true;
    EXPECT_EQ(AltitudeToStore(EditorRules(hand), 0), std::nullopt);
}

// Walks every option list by index. The total of 131 texts catches an entry added to or dropped
// from any list.
TEST(EditorOptions, ListsAndEncodings) {
    int texts = 0;
    for (int i = 0; i < OptionListCount; ++i)
        texts += int(OptionTexts(TOptionList(i)).size());
    EXPECT_EQ(texts, 131);
    // mid(9) returns three items, so Malfunctions has twelve texts and these are its last.
    EXPECT_EQ(OptionTexts(TOptionList::Malfunctions).mid(9),
              QStringList({"None", "Other", "Deco reel"}));
    EXPECT_EQ(OptionListInfo(TOptionList::ExposureToAltitude).Field, "ExposureToAltitude");

    struct Case {
        TOptionList list;
        QVariant stored;
        int item;
    };
    // Purpose and Malfunctions store item + 1, so 0 and values past the list give -1. GasType
    // stores the item itself. Symptoms stores a bool, and WaterType stores 2 for item 1. A null or
    // non-numeric value gives -1.
    const Case cases[] = {
        {TOptionList::Purpose, QVariant(), -1},
        {TOptionList::Purpose, 0, -1},
        {TOptionList::Purpose, 1, 0},
        {TOptionList::Purpose, 9, 8},
        {TOptionList::Purpose, 10, -1},
        {TOptionList::Malfunctions, 12, 11},
        {TOptionList::GasType, 0, 0},
        {TOptionList::GasType, 5, 5},
        {TOptionList::GasType, 6, -1},
        {TOptionList::Symptoms, false, 0},
        {TOptionList::Symptoms, true, 1},
        {TOptionList::WaterType, 2, 1},
        {TOptionList::Purpose, QStringLiteral("x"), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OptionItemOfStored(c.list, c.stored), c.item)
            << OptionListInfo(c.list).ComboName.toStdString() << " "
            << c.stored.toString().toStdString();
        // The round trip back to the stored value is checked only where an item was found.
        // Symptoms is compared as a bool and the others as ints.
        if (c.item >= 0 && c.stored.isValid()) {
            EXPECT_EQ(OptionStoredOfItem(c.list, c.item), c.list == TOptionList::Symptoms
                                                              ? QVariant(c.stored.toBool())
                                                              : QVariant(c.stored.toInt()));
        }
    }
    // An index outside the list gives an invalid QVariant, not a stored value.
    EXPECT_FALSE(OptionStoredOfItem(TOptionList::Dress, -1).isValid());
    EXPECT_FALSE(OptionStoredOfItem(TOptionList::Dress, 5).isValid());
}

TEST(PageTables, EachCodeOpensItsTablesAndReadsSitePicturesAgain) {
    // The tables each page code opens, indexed by code. Code 0 opens none.
    const std::vector<QStringList> opened = {
        {},
        {"Site", "Location", "Platform", "Water", "Bottom", "SitePictures", "Wreck",
         "WreckPictures"},
        {"Buddy", "BuddyRelation"},
        {"Weather", "Surface", "Underwater"},
        {"TankType", "Tank"},
        {"Gear", "GearRelation", "Suit"},
        {"Activity", "ActivityRelation"},
        {"Type", "TypeRelation"},
        {"Fish", "FishRelation"},
    };
    // Every code lists the same 23 tables plus SitePictures twice. Only which steps open changes
    // with the code.
    for (int code = 0; code < PageTableCodeCount; ++code) {
        SCOPED_TRACE(code);
        QStringList open, order;
        int sitePictureSteps = 0;
        std::optional<bool> firstSitePictures;
        for (const TPageTableStep& s : PageTableSteps(code)) {
            // SitePictures is counted apart so the order and open checks see each other table
            // once.
            if (s.Table == "SitePictures") {
                ++sitePictureSteps;
                if (!firstSitePictures)
                    firstSitePictures = s.Open;
                continue;
            }
            order << s.Table;
            if (s.Open)
                open << s.Table;
        }
        // Code 1 opens SitePictures through the list above, so its first SitePictures step is the
        // one that does not open. Every other code opens it there.
        const bool sitePage = code == 1;
        EXPECT_EQ(sitePictureSteps, 2);
        EXPECT_EQ(firstSitePictures, !sitePage);
        QStringList expected = opened[size_t(code)];
        expected.removeAll("SitePictures");
        // Sorted because only which tables open is checked, not in what order.
        std::sort(open.begin(), open.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(open, expected);
        EXPECT_EQ(order.size(), 23);
        EXPECT_EQ(order.first(), "Fish");
        EXPECT_EQ(order.last(), "Tank");
        // The last step opens only for code 4, the page whose list includes Tank.
        EXPECT_EQ(PageTableSteps(code).back().Open, code == 4);
    }
}

TEST(CheckListColours, OppositeHueAndBlueForGrey) {
    // The white first colour gives a blue TextNormal. The grey second colour gives TextSelected
    // high green and blue with low red. The bounds are loose, so exact values are not fixed.
    const TCheckListColours grey = CheckListColours({255, 255, 255}, {128, 128, 128});
    // A grey background gives blue; a grey highlight has no such case and gives the hue 128.
    EXPECT_GT(grey.TextNormal.Blue, 200);
    EXPECT_LT(grey.TextNormal.Red, 60);
    EXPECT_LT(grey.TextSelected.Red, 60);
    EXPECT_GT(grey.TextSelected.Green, 200);
    EXPECT_GT(grey.TextSelected.Blue, 200);
    // A pure red background gives its opposite, a cyan.
    const TCheckListColours red = CheckListColours({255, 0, 0}, {0, 0, 255});
    EXPECT_LT(red.TextNormal.Red, 60);
    EXPECT_GT(red.TextNormal.Green, 150);
    EXPECT_GT(red.TextNormal.Blue, 150);
}

TEST(FilterKeepingDive, WrapsTheTopLevelConditions) {
    // The text after the top-level WHERE is wrapped in parentheses, and "OR Dives.Idx = :" plus
    // the given name is appended. A WHERE inside a subquery's parentheses is not top level. Text
    // before WHERE, even a leading ")" and a join, is kept. Empty text or text without WHERE comes
    // back unchanged.
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"WHERE Dives.MaxDepth > :d", "WHERE (Dives.MaxDepth > :d) OR Dives.Idx = :k"},
        {"WHERE Dives.Idx = -1", "WHERE (Dives.Idx = -1) OR Dives.Idx = :k"},
        {"WHERE Dives.Idx IN (SELECT B.DiveIdx FROM B WHERE B.Idx IN (:a)) AND Dives.Mode = :m",
         "WHERE (Dives.Idx IN (SELECT B.DiveIdx FROM B WHERE B.Idx IN (:a)) AND Dives.Mode = :m) "
         "OR Dives.Idx = :k"},
        {") LEFT JOIN T ON (T.Idx = Dives.TIdx) WHERE T.Name = :n",
         ") LEFT JOIN T ON (T.Idx = Dives.TIdx) WHERE (T.Name = :n) OR Dives.Idx = :k"},
        {"ORDER BY nothing", "ORDER BY nothing"},
    };
    // simplified() on both sides, so only the words and their order are compared, not the spacing.
    for (const auto& [filter, kept] : cases)
        EXPECT_EQ(FilterKeepingDive(filter, "k").simplified().toStdString(),
                  kept.simplified().toStdString())
            << filter.toStdString();
}

} // namespace
