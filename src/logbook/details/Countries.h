#pragma once
// The country tables: the 240 ISO 3166-1 names (as shown and in English; the same rows in this
// build) with their two-letter codes, the lookups both ways, and which list item a stored country
// text selects. Names compare exactly (case and accents count). Pure functions; any thread.

#include <QString>
#include <QStringList>

inline constexpr int CountryCount = 240;

// The display names in the table's order: the items of every country list.
const QStringList& CountryNames();

// The code of the name ("Germany" -> "DE"); empty for an empty or unknown name.
QString CountryNameToCode(const QString& name);
// The display name of the code; empty for an empty or unknown code.
QString CountryCodeToName(const QString& code);
// The English name of the code; empty for an empty or unknown code.
QString CountryCodeToEnglishName(const QString& code);

// The item a stored text selects: the item equal to it; where none is, an item whose first
// `fieldSize` characters are the whole stored text (a name cut to the field, the last such item);
// else -1 (a non-empty stored text is then added to the list as its own item).
int CountryItemFor(const QStringList& items, const QString& stored, int fieldSize);
