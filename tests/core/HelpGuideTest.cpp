// The user guide: every help context a window carries has its page, every page of the table is
// there, and every link and picture of the guide resolves.

#include "core/shell/HelpPages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// FL_GUIDE_DIR is a preprocessor definition that names the folder holding the guide's HTML pages.
const QString kGuide = QStringLiteral(FL_GUIDE_DIR);

QString readAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened yields an empty string, so it contributes no matches instead of
    // failing the read.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QSet<int> tableContexts() {
    // Duplicate contexts in the table collapse into one entry.
    QSet<int> contexts;
    for (const THelpPage& page : HelpPages())
        contexts.insert(page.Context);
    return contexts;
}

TEST(HelpGuide, EveryContextAWindowCarriesHasItsPage) {
    // Only literal calls of the form setProperty("helpContext", N) with a decimal N are found; a
    // context set from a variable is not seen.
    const QRegularExpression carried(QStringLiteral(R"(setProperty\("helpContext",\s*(\d+)\))"));
    const QSet<int> known = tableContexts();
    int windows = 0;
    QDirIterator files(QStringLiteral(FL_SOURCE_DIR), {"*.cpp", "*.h"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        auto matches = carried.globalMatch(readAll(path));
        while (matches.hasNext()) {
            const int context = matches.next().captured(1).toInt();
            ++windows;
            EXPECT_TRUE(known.contains(context)) << path.toStdString() << ": context " << context;
        }
    }
    // Guards against a test that passes without checking anything, for example when FL_SOURCE_DIR
    // points elsewhere or the pattern never matches.
    EXPECT_GE(windows, 15); // the scan found the windows
}

TEST(HelpGuide, EveryPageOfTheTableIsThere) {
    for (const THelpPage& page : HelpPages()) {
        SCOPED_TRACE(page.Window.toStdString());
        EXPECT_TRUE(QFileInfo(QDir(kGuide).filePath(page.Page)).isFile())
            << page.Page.toStdString();
    }
    EXPECT_EQ(HelpPageOf(27), QStringLiteral("dive-table.html"));
    // A context that is missing from the table falls back to the index page.
    EXPECT_EQ(HelpPageOf(12345), QStringLiteral("index.html"));
}

TEST(HelpGuide, EveryLinkAndPictureResolves) {
    const QRegularExpression reference(QStringLiteral(R"re((?:href|src)="([^"]*)")re"));
    const QRegularExpression anchor(QStringLiteral(R"re(\bid="([^"]+)")re"));
    int pages = 0, links = 0;
    // Subdirectories are not searched, so only pages at the top of the guide folder are checked.
    QDirIterator files(kGuide, {"*.html"}, QDir::Files);
    while (files.hasNext()) {
        const QString page = files.next();
        ++pages;
        auto matches = reference.globalMatch(readAll(page));
        while (matches.hasNext()) {
            const QString target = matches.next().captured(1);
            ++links;
            SCOPED_TRACE((QFileInfo(page).fileName() + " -> " + target).toStdString());
            const QUrl url(target);
            ASSERT_TRUE(url.isValid());
            ASSERT_TRUE(url.scheme().isEmpty()) << "the guide reads offline: no outside links";
            // A fragment-only link such as "#top" has an empty path and refers to the page itself;
            // any other path is taken relative to the page's folder.
            const QString file =
                url.path().isEmpty() ? page : QDir(QFileInfo(page).path()).filePath(url.path());
            ASSERT_TRUE(QFileInfo(file).isFile());
            if (url.hasFragment()) {
                QSet<QString> ids;
                auto found = anchor.globalMatch(readAll(file));
                while (found.hasNext())
                    ids.insert(found.next().captured(1));
                EXPECT_TRUE(ids.contains(url.fragment()));
            }
        }
    }
    EXPECT_GE(pages, 10);
    // There must be more links than pages, so on average each page links onward.
    EXPECT_GT(links, pages);
}

} // namespace
