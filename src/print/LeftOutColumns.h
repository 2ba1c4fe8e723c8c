#pragma once
// The line a report prints where columns found no room on its page, so that a reader knows the
// table is not the whole of what it would show.

#include <QString>
#include <QStringList>

namespace print {

// Names the columns left out by their titles in the table's order; each title's blanks are
// no-break spaces, so that a title never breaks over two lines.
QString LeftOutColumnsText(const QStringList& titles);

} // namespace print
