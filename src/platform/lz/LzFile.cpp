#include "platform/lz/LzFile.h"

#include "platform/lz/LzCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace platform::lz {
namespace {

bool readAll(const QString& path, QByteArray& data, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    data = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

bool writeAll(const QString& path, const QByteArray& data, QString* error) {
    QSaveFile f(path);
    // Both sides of the codec hold logbooks: private to the owner, like every logbook file, and
    // not the permissions of a file being replaced.
    if (!f.open(QIODevice::WriteOnly) ||
        !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(data) != data.size() || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

// Names the file a failure concerns; always false.
bool blame(QString* failed, const QString& path) {
    if (failed)
        *failed = path;
    return false;
}

bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool CompressFile(const QString& source, const QString& target, QString* error, QString* failed) {
    QByteArray data;
    if (!readAll(source, data, error))
        return blame(failed, source);
    const QString name = QFileInfo(source).fileName();
    const QByteArray last = name.right(1).toLatin1();
    if (!writeAll(target, Compress(data, last.isEmpty() ? '\0' : last[0]), error))
        return blame(failed, target);
    return true;
}

bool ExpandFile(const QString& source, const QString& target, QString* error, QString* failed) {
    QByteArray data;
    if (!readAll(source, data, error))
        return blame(failed, source);
    TExpanded e = Expand(data);
    if (!e.Ok) {
        if (error)
            *error = e.Error;
        return blame(failed, source);
    }
    if (!writeAll(target, e.Data, error))
        return blame(failed, target);
    return true;
}

QString ExpandedName(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return {};
    }
    const QByteArray head = f.read(HeaderSize);
    if (head.size() < HeaderSize || !IsCompressed(head)) {
        if (error)
            *error = QStringLiteral("not a compressed file");
        return {};
    }
    const char last = head[9];
    if (!isLetterOrDigit(last)) {
        if (error)
            *error = QStringLiteral("the file records no usable name");
        return {};
    }
    QString result = path;
    result[result.size() - 1] = QLatin1Char(last);
    return result;
}

QString CompressedName(const QString& path) {
    if (path.isEmpty())
        return path;
    QString result = path;
    result[result.size() - 1] = QLatin1Char('_');
    return result;
}

} // namespace platform::lz
