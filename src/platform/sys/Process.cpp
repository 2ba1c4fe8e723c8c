/*
 * Starts a program detached through QProcess with its arguments as a list; the child is not tied
 * to the local QProcess, which is destroyed on return.
 */
#include "platform/sys/Process.h"

#include <QProcess>

namespace platform::sys {

bool startProgram(const QString& program, const QStringList& arguments,
                  const QString& workingDirectory) {
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    return process.startDetached();
}

} // namespace platform::sys
