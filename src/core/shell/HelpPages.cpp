/*
 * Holds the table of help contexts and their guide pages, built once on first use, and looks pages
 * up in that table. It also builds the guide folder's path from the program folder.
 */
#include "core/shell/HelpPages.h"

#include <QDir>

const std::vector<THelpPage>& HelpPages() {
    // A function-local static is initialised once, even with concurrent first calls, and lives
    // until the program ends.
    static const std::vector<THelpPage> pages = [] {
        auto page = [](int context, const char* file, const char* window) {
            return THelpPage{context, QString::fromLatin1(file), QString::fromLatin1(window)};
        };
        std::vector<THelpPage> p{
            page(0, "index.html", "main window"),
            page(1, "main-window.html", "About"),
            page(8, "printing.html", "Print dialog, print preview"),
            page(9, "dive-commands.html", "Renumber Logbook"),
            page(13, "dive-editor.html", "dive editor"),
            page(18, "dive-commands.html", "Dive Template"),
            page(19, "dive-commands.html", "Adjust Local Time"),
            page(21, "dive-window.html", "Layout Manager"),
            page(27, "dive-table.html", "Dive Table"),
            page(101, "program-options.html", "Program Options"),
            page(102, "units.html", "Units"),
            page(103, "statistics.html", "Statistic"),
            page(104, "select.html", "Select Dives"),
            page(105, "dive-computer-settings.html", "Dive Computer Settings"),
            page(106, "transfer.html", "transfer, transfer settings, link monitor"),
            page(107, "program-options.html", "diver details"),
            page(108, "import-export.html", "import and export progress"),
            page(109, "dive-window.html", "Dive"),
        };
        // The pages of the dive editor, Logbook (39) to DAN (50); 41 is none of them.
        for (int context = 39; context <= 50; ++context)
            if (context != 41)
                p.push_back(page(context, "dive-editor.html", "dive editor page"));
        // The dive-editor pages come after the fixed entries, so the list is not sorted by
        // context.
        return p;
    }();
    return pages;
}

// A linear search that returns the first match. Unknown contexts, and skipped ones such as 41,
// fall back to the contents page.
QString HelpPageOf(int context) {
    for (const THelpPage& page : HelpPages())
        if (page.Context == context)
            return page.Page;
    return QStringLiteral("index.html");
}

// Example: "C:/Prog" gives "C:/Prog/guide/". The trailing slash lets a page name be appended
// directly.
QString GuideFolder(const QString& programFolder) {
    return QDir(programFolder).filePath(QStringLiteral("guide")) + QLatin1Char('/');
}
