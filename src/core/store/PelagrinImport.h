#pragma once
// Import of Pelagrin logbooks (*.log, *.pgl) into the open logbook through the Old library.

#include <QString>

class TDiveData;

// Appends the dives of a Pelagrin logbook that the logbook does not hold yet, through an Old
// object of its own, in one transaction; returns their number. Run PrepareTemplateValues first.
// A damaged file ("Invalid dataformat") adds nothing unless the user, asked through prompts(),
// accepts the dives read before the damage; a file of no readable dive is reported as an error.
// A dive whose profile Old refuses is kept without its no-stop time, and the user is told which
// dives those are, by the numbers the dive list gives them. A value outside its column's sensible
// range is left out of its dive, and the user is told which; so is a dive added although the
// logbook held one of the same time and computer with another depth or dive time. Throws
// EMissingTabFile when Old cannot make a dive current or a table file is missing,
// platform::db::Error on a database failure; nothing of the import stays then.
int ImportPelagrinLogbook(TDiveData& data, const QString& FileName);
