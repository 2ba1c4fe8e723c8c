/*
 * Converts the pipe-separated filter strings into Qt's filter syntax and derives a file type's
 * extension so that a typed name can be completed. ScriptedFileDialogs records each request in
 * order and answers it from two parallel queues: one holds the chosen paths and one holds the
 * filter index each path is confirmed under. Every public method goes through next(). first()
 * keeps only the leading path, and typed() adds the confirmed filter index.
 */
#include "platform/dialogs/FileDialogs.h"

#include <QRegularExpression>

namespace platform {
QString qtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    QStringList out;
    // Entries are taken in description/pattern pairs. A trailing description without patterns is
    // dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // The trailing parenthesised pattern list is removed before the patterns are re-added in
        // Qt form, so "Text (*.txt)|*.txt;*.log" becomes "Text (*.txt *.log)".
        description.remove(trailingPatterns);
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString t = p.trimmed();
            patterns << (t == QLatin1String("*.*") ? QStringLiteral("*") : t);
        }
        out << QStringLiteral("%1 (%2)").arg(description.trimmed(),
                                             patterns.join(QLatin1Char(' ')));
    }
    return out.join(QLatin1String(";;"));
}

QString TypeExtension(const QString& filter, int filterIndex) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Filter 2 of "A|*.a|B|*.b" gives at = 3, which is "*.b".
    const qsizetype at = qsizetype(filterIndex) * 2 - 1;
    if (filterIndex < 1 || at >= parts.size())
        return {};
    const QStringList patterns = parts[at].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (patterns.size() != 1)
        return {};
    const QString pattern = patterns.front().trimmed();
    if (!pattern.startsWith(QLatin1String("*.")))
        return {};
    // The point is kept, so "*.flb" gives ".flb". A pattern of just "*." gives ".", which the size
    // check rejects.
    const QString extension = pattern.mid(1);
    if (extension.size() < 2 || extension.contains(QLatin1Char('*')) ||
        extension.contains(QLatin1Char('?')))
        return {};
    return extension;
}

QString WithTypeExtension(const QString& path, const FileDialogOptions& options, int filterIndex) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    // A name that already contains a point, or a path ending in '/', is returned unchanged.
    if (name.isEmpty() || name.contains(QLatin1Char('.')))
        return path;
    QString extension = TypeExtension(options.filter, filterIndex);
    if (extension.isEmpty())
        extension = options.defaultExt;
    if (extension.isEmpty())
        return path;
    // A defaultExt of "flb" or ".flb" both append ".flb".
    return path +
           (extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension);
}

std::optional<QStringList>
ScriptedFileDialogs::next(const QString& kind, const FileDialogOptions& options, int* filterIndex) {
    // The request is logged even when no answer is queued.
    m_requests.push_back({kind, options});
    if (m_answers.empty())
        return std::nullopt;
    // A queued index of 0 leaves the preset filter of the options.
    if (filterIndex)
        *filterIndex = m_filters.front() > 0 ? m_filters.front() : options.filterIndex;
    // Both queues are popped together so each answer keeps its own filter index.
    m_filters.pop_front();
    // Copied out field by field: moving the optional itself trips GCC 12's -Wmaybe-uninitialized
    // in release builds.
    const bool chosen = m_answers.front().has_value();
    QStringList files = chosen ? *m_answers.front() : QStringList();
    m_answers.pop_front();
    if (!chosen)
        return std::nullopt;
    return files;
}

std::optional<QString> ScriptedFileDialogs::first(const QString& kind,
                                                  const FileDialogOptions& options,
                                                  int* filterIndex) {
    const auto a = next(kind, options, filterIndex);
    // A chosen but empty list counts as a cancel.
    if (!a || a->isEmpty())
        return std::nullopt;
    return a->front();
}

std::optional<QString> ScriptedFileDialogs::openFile(const FileDialogOptions& options) {
    return first(QStringLiteral("open"), options);
}

std::optional<QStringList> ScriptedFileDialogs::openFiles(const FileDialogOptions& options) {
    return next(QStringLiteral("openMany"), options);
}

std::optional<QString> ScriptedFileDialogs::saveFile(const FileDialogOptions& options) {
    return first(QStringLiteral("save"), options);
}

std::optional<QString> ScriptedFileDialogs::directory(const FileDialogOptions& options) {
    return first(QStringLiteral("directory"), options);
}

std::optional<FileChoice> ScriptedFileDialogs::typed(const QString& kind,
                                                     const FileDialogOptions& options) {
    // Starting from the preset means the FileChoice carries it when no index was queued.
    int filterIndex = options.filterIndex;
    const auto path = first(kind, options, &filterIndex);
    if (!path)
        return std::nullopt;
    return FileChoice{*path, filterIndex};
}

std::optional<FileChoice> ScriptedFileDialogs::openFileOfType(const FileDialogOptions& options) {
    return typed(QStringLiteral("open"), options);
}

std::optional<FileChoice> ScriptedFileDialogs::saveFileOfType(const FileDialogOptions& options) {
    return typed(QStringLiteral("save"), options);
}

} // namespace platform
