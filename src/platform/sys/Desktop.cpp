/*
 * Hands web, mail and local-file addresses to QDesktopServices after checking the scheme or that
 * the file exists.
 */
#include "platform/sys/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform::sys {

bool openUrl(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    // The scheme is lowercased, so "HTTPS:" passes, while "file:" and every other scheme are
    // refused.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                           scheme != QLatin1String("mailto")))
        return false;
    return QDesktopServices::openUrl(url);
}

bool openDocument(const QString& path) {
    // Folders fail isFile; a relative path is made absolute against the current directory.
    if (!QFileInfo(path).isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

} // namespace platform::sys
