#pragma once
// The program block: start checks, splash, the global forms in their fixed order, message loop.

#include <QString>
#include <QStringList>

// Runs the program on the application object that exists already (the caller installs the
// prompts and file dialogs). Returns the exit code: 0 also when the checks end the program.
int RunFathomlog(const QString& programPath, const QStringList& arguments);
