#pragma once
// What a refused duplicate key means in the user's words, by the logbook table that refused it.

#include <QString>

// "this dive is already in the logbook"; a table without its own words gets
// the general sentence. Lower case: the text follows "<command> failed: ".
QString DuplicateEntryText(const QString& table);
