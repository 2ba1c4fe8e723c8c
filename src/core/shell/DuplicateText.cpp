#include "core/shell/DuplicateText.h"

namespace {

struct Words {
    const char* table;
    const char* thing;
};

// The tables whose rows the user enters, downloads or copies; their keys are record numbers the
// user never sees, so a conflict means the same record is already there.
const Words kWords[] = {
    {"Dives", "this dive"},        {"Site", "this site"},
    {"Location", "this location"}, {"Water", "this water"},
    {"Buddy", "this buddy"},       {"Gear", "this piece of gear"},
    {"Suit", "this suit"},         {"Fish", "this fish"},
    {"Activity", "this activity"}, {"Type", "this dive type"},
    {"Wreck", "this wreck"},       {"UserName", "this diver"},
    {"Marker", "this marker"},     {"DivePictures", "this picture"},
};

} // namespace

QString DuplicateEntryText(const QString& table) {
    for (const Words& w : kWords)
        if (table.compare(QLatin1String(w.table), Qt::CaseInsensitive) == 0)
            return QStringLiteral("%1 is already in the logbook").arg(QLatin1String(w.thing));
    return QStringLiteral("an entry with the same key is already in the logbook");
}
