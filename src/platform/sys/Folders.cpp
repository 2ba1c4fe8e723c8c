/*
 * Resolves the user's folders from Qt's standard locations and XDG variables; only runtimeFolder
 * creates a folder, falling back from $XDG_RUNTIME_DIR to a per-user folder under the temporary
 * folder, or under ~/.cache when that one is another user's or a link.
 */
#include "platform/sys/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

namespace platform::sys {

QString documentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString picturesFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QString picturesStartFolder() {
    // Tried in order; an empty location, or one that is not an existing folder, falls through to
    // the next.
    for (const QString& folder : {picturesFolder(), documentsFolder()})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

QString stateFolder(const QString& applicationName) {
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value is treated as unset.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QLatin1String("/.local/state");
    return base + QLatin1Char('/') + applicationName;
}

QString runtimeFolder() {
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg) && QDir(xdg).exists())
        return xdg;
    // For user id 1000 under /tmp this is /tmp/fathomlog-1000.
    const QString own = QDir::tempPath() + QStringLiteral("/fathomlog-%1").arg(::getuid());
    QDir().mkpath(own);
    // A folder of that name made by someone else is not ours: use one below the home instead.
    if (QFileInfo(own).ownerId() != ::getuid() || QFileInfo(own).isSymLink()) {
        const QString home = QDir::homePath() + QStringLiteral("/.cache/fathomlog-runtime");
        QDir().mkpath(home);
        QFile::setPermissions(home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return home;
    }
    // Set on every call, so a folder made earlier with wider permissions is narrowed to
    // owner-only.
    QFile::setPermissions(own, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return own;
}

} // namespace platform::sys
