#pragma once
// What a Roamwise Palm logbook defines before its dives refer to it: gas mixes, equipment (suits,
// tanks, other gear), the owner and the buddies, and dive sites with their wrecks. The lookup rows
// and the owner's row are found or added and written as each definition is read; the relations
// remember, per kind, what each of the file's ids became, so that a dive's reference resolves
// only to an item of its own kind.
//
// Each Read... consumes the current element of the walk. Throws EKelpmarkImport for a value that
// does not convert or a file that defines more items than any logbook holds, platform::db::Error
// from the logbook. UI thread (the logbook's connection).

#include "exchange/uddf/PalmValues.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

class TLogbookTables;

namespace palm {

class TXmlWalk;

// Bounds of what one file may define and one dive may refer to.
inline constexpr std::size_t kMaxItems = 100000;
inline constexpr std::size_t kMaxDiveEntries = 1000;

// What one of the file's ids became.
struct TRelation {
    std::int32_t RowIdx = 0;
    QString RefId;
    QStringList Texts;
};

// The relations by kind. Sites: the Site row and the dive type its water gives. Buddies: the
// buddy's Text. Suits: the Suit row, its type number and weight. Tanks: the Tank row. Gear: the
// Gear row and its name. Gases: the oxygen percentage (-1 when the file gives none) and the ppO2
// limit's text (no text when it gives none). A suit's weight text is empty when it gives none.
struct TRelations {
    std::vector<TRelation> Sites, Buddies, Suits, Tanks, Gear;
    std::vector<TRelation> Gases = {{21, QStringLiteral("air"), {}},
                                    {100, QStringLiteral("oxygen"), {}}};
};

// The parts of the current "date" element (its "day", "month" and "year"); the element is
// consumed.
TDateParts ReadDateParts(TXmlWalk& walk);

// The entry with this id; null when none has it.
const TRelation* FindRelation(const std::vector<TRelation>& list, const QString& id);

void ReadGasDefinitions(TXmlWalk& walk, TRelations& relations);
void ReadEquipment(TXmlWalk& walk, TLogbookTables& tables, TRelations& relations);
void ReadDiver(TXmlWalk& walk, TLogbookTables& tables, TRelations& relations);
void ReadDiveSite(TXmlWalk& walk, TLogbookTables& tables, TRelations& relations);

} // namespace palm
