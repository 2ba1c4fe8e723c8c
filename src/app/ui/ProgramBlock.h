#pragma once
// The program block: start checks, splash, the global forms in their fixed order, message loop.

#include <QString>
#include <QStringList>

class QWidget;
namespace platform {
class Prompts;
class FileDialogs;
} // namespace platform

// Runs the program on the application object that exists already, with the given prompts and file
// dialogs in the program's application context. Returns the exit code: 0 also when the checks end
// the program.
int RunFathomlog(const QString& programPath, const QStringList& arguments,
                 platform::Prompts& prompts, platform::FileDialogs& fileDialogs);

// Applies the stored window states of the dive list window ("\DiveTable") and the dive window
// ("\Dive"): 1 normal, 2 minimised, 3 maximised; other values change nothing. Null skips one.
void RestoreChildWindowStates(QWidget* diveTableForm, QWidget* diveForm);
