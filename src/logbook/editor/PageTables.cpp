/*
 * Maps each editor page code to the lookup and relation tables that page reads, and switches the
 * data module's datasets to match. PageTableSteps lists, in a fixed order, whether each table
 * should be open for a code. OpenPageTables walks those steps through PageTable, which maps a
 * table name to its dataset.
 */
#include "logbook/editor/PageTables.h"

#include "core/base/Assert.h"
#include "core/data/DataModul.h"

#include <QHash>
#include <utility>

namespace {

struct TableOfPage {
    const char* table;
    int code;
};

// The switching order.
constexpr TableOfPage kTables[] = {
    {"Fish", 8},          {"FishRelation", 8},  {"Type", 7},
    {"TypeRelation", 7},  {"Activity", 6},      {"ActivityRelation", 6},
    {"Gear", 5},          {"GearRelation", 5},  {"Suit", 5},
    {"Buddy", 2},         {"BuddyRelation", 2}, {"Site", 1},
    {"Location", 1},      {"Platform", 1},      {"Water", 1},
    {"Bottom", 1},        {"SitePictures", 1},  {"Wreck", 1},
    {"WreckPictures", 1}, {"Weather", 3},       {"Surface", 3},
    {"Underwater", 3},    {"TankType", 4},      {"Tank", 4},
};

} // namespace

// For code 1 the SitePictures steps are closed then open, so an open table is read again; for code
// 2 they are open then closed. Code 0 and unknown codes match no entry, so every step closes.
std::vector<TPageTableStep> PageTableSteps(int code) {
    std::vector<TPageTableStep> steps;
    for (const TableOfPage& t : kTables) {
        const QString name = QString::fromLatin1(t.table);
        const bool open = t.code == code;
        // Set to the opposite first: re-read on its page, closed on any other.
        if (name == QLatin1String("SitePictures"))
            steps.push_back({name, !open});
        steps.push_back({name, open});
    }
    return steps;
}

platform::db::Dataset& PageTable(TDiveData& data, const QString& table) {
    const QHash<QString, platform::db::Dataset*> datasets{
        {"Fish", &data.tblFish},
        {"FishRelation", &data.tblFishRel},
        {"Type", &data.tblType},
        {"TypeRelation", &data.tblTypeRel},
        {"Activity", &data.tblActivity},
        {"ActivityRelation", &data.tblActivityRel},
        {"Gear", &data.tblGear},
        {"GearRelation", &data.tblGearRel},
        {"Suit", &data.tblSuit},
        {"Buddy", &data.tblBuddy},
        {"BuddyRelation", &data.tblBuddyRel},
        {"Site", &data.tblSite},
        {"Location", &data.tblLocation},
        {"Platform", &data.tblPlatform},
        {"Water", &data.tblWater},
        {"Bottom", &data.tblBottom},
        {"SitePictures", &data.tblSitePictures},
        {"Wreck", &data.tblWreck},
        {"WreckPictures", &data.tblWreckPictures},
        {"Weather", &data.tblWeather},
        {"Surface", &data.tblSurface},
        {"Underwater", &data.tblUnderwater},
        {"TankType", &data.tblTankType},
        {"Tank", &data.tblTank},
    };
    // QHash::value gives nullptr for a name not in the map, which the assertion checks.
    platform::db::Dataset* d = datasets.value(table);
    FL_ASSERT(d != nullptr, return data.tblSite);
    return *d;
}

void OpenPageTables(TDiveData& data, int code) {
    for (const TPageTableStep& step : PageTableSteps(code)) {
        platform::db::Dataset& d = PageTable(data, step.Table);
        // Tables already in the wanted state are not touched, so switching between pages re-reads
        // only what changes.
        if (d.isActive() != step.Open)
            d.setActive(step.Open);
    }
}

void RefreshPictureTable(platform::db::Dataset& table, bool keepFilled) {
    if (keepFilled && table.isActive() && !table.isEmpty()) {
        if (table.controlsDisabled())
            table.enableControls();
        return;
    }
    // Controls are disabled at most once: if they are already off, the table is left as it is, so
    // a single enable restores them.
    if (table.controlsDisabled())
        return;
    table.close();
    table.disableControls();
    table.open();
}
