/*
 * Provides string and path rules for the logbook file commands: cleaning chosen names, keeping the
 * nine-entry reopen list, building captions and fixed messages, and recognising one file under two
 * names. No state is kept between calls; the reopen functions change only the array passed to
 * them.
 */
#include "core/data/LogbookFileRules.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>

QString LogbookFolder(const QString& logbook) {
    return logbook.isEmpty() ? QString() : QFileInfo(logbook).absolutePath();
}

QString DropInnerExtensions(const QString& fileName) {
    // Only '/' separates the folder from the name. For "/d/x.y/log.2007.flb" the folder is
    // "/d/x.y/" and the name "log.2007.flb", with its first point at 3 and its last at 8, giving
    // "/d/x.y/log.flb".
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const QString folder = fileName.left(slash + 1);
    const QString name = fileName.mid(slash + 1);
    const qsizetype first = name.indexOf(QLatin1Char('.'));
    if (first < 0)
        return fileName;
    const qsizetype last = name.lastIndexOf(QLatin1Char('.'));
    return folder + name.left(first) + name.mid(last);
}

bool RemoveFromReopenList(TReopenFiles& files, const QString& path) {
    bool removed = false;
    // Walking down from 9 means the entries shifted up into a gap were already compared, so
    // repeated matches are all removed.
    for (int n = 9; n >= 1; --n) {
        if (files[n].isEmpty() || files[n].compare(path, Qt::CaseInsensitive) != 0)
            continue;
        for (int k = n; k < 9; ++k)
            files[k] = files[k + 1];
        files[9].clear();
        removed = true;
    }
    return removed;
}

void AddToReopenList(TReopenFiles& files, const QString& previous, const QString& opened) {
    // Both names are taken out first so neither is listed twice. The shift then overwrites entry 9
    // and frees entry 1.
    RemoveFromReopenList(files, opened);
    if (!previous.isEmpty())
        RemoveFromReopenList(files, previous);
    for (int n = 9; n > 1; --n)
        files[n] = files[n - 1];
    files[1] = previous;
}

QString ReopenCaption(int n, const QString& path, const QString& documentsFolder) {
    QString shown = path;
    if (!documentsFolder.isEmpty()) {
        // The documents folder is removed wherever it first occurs, not only as a prefix:
        // "C:/Docs/dive.flb" with "C:/Docs/" gives "1. dive.flb".
        const qsizetype at = shown.indexOf(documentsFolder, 0, Qt::CaseInsensitive);
        if (at >= 0)
            shown.remove(at, documentsFolder.size());
    }
    return QStringLiteral("%1. %2").arg(n).arg(shown);
}

QString LogbookCaption(const QString& path, const QString& owner) {
    if (path.isEmpty())
        return QStringLiteral("Fathomlog");
    return QFileInfo(path).fileName() + QStringLiteral(" - Fathomlog") + owner;
}

bool IsDefaultLogbook(const QString& path) {
    return QFileInfo(path).fileName().compare(QStringLiteral("NoName.flb"), Qt::CaseInsensitive) ==
           0;
}

bool IsCompressedLogbookName(const QString& path) {
    return path.endsWith(QStringLiteral(".fl_"), Qt::CaseInsensitive);
}

QString ReplaceFileQuestion(const QString& name) {
    return QStringLiteral("The file '") + name +
           QStringLiteral("' already exists. Do you want to replace the existing file?");
}

QString OpenLogbookRefusedText(const QString& path) {
    return QStringLiteral("The file '") + QFileInfo(path).fileName() +
           QStringLiteral("' is the open logbook and cannot be replaced.");
}

bool IsSameFile(const QString& a, const QString& b) {
    if (QDir::cleanPath(QFileInfo(a).absoluteFilePath()) ==
        QDir::cleanPath(QFileInfo(b).absoluteFilePath()))
        return true;
    // The error_code overload returns false instead of throwing when a file is missing.
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(a.toStdU16String()),
                                       std::filesystem::path(b.toStdU16String()), error);
}
