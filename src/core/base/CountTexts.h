#pragma once
// Counts in the messages: the noun in the number the count asks for. Pure functions; any thread.

#include <QString>

// "1 dive", "0 dives", "2 dives".
QString CountText(qint64 count, const char* one, const char* many);

// "1 dive exported.", "3 dives exported." — the closing line of every export.
QString DivesExportedText(qint64 count);
