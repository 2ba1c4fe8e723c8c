#pragma once
// The user guide: which page of it each help context opens. A window carries its help context as
// the Qt property "helpContext" (an int, on the window or any parent of the focused widget), set
// where the window is built: `setProperty("helpContext", 13)`. F1 and the Help command open the
// page through the main window. The numbers below 100 are the ones the windows have always had;
// ours (100 up) are for the windows that had none; 0 is the guide's contents.

#include <QString>

#include <vector>

inline constexpr const char* HelpContextProperty = "helpContext";

struct THelpPage {
    int Context;
    QString Page;   // a file of the guide folder
    QString Window; // what carries the context
};

// Every help context the program's windows use, with its page.
const std::vector<THelpPage>& HelpPages();
// The page of `context`; the contents page for a context without one.
QString HelpPageOf(int context);
// The guide's folder: "guide/" in the program's folder (with its trailing slash).
QString GuideFolder(const QString& programFolder);
