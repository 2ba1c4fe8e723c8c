#pragma once
// Starting another program. The program gets its arguments as a list: no shell ever interprets
// them. Thread: any. Nothing throws.

#include <QString>
#include <QStringList>

namespace platform::sys {

// Starts program detached with arguments; false when it could not be started.
bool startProgram(const QString& program, const QStringList& arguments,
                  const QString& workingDirectory = {});

} // namespace platform::sys
