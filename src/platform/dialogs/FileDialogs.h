#pragma once
// File dialogs. Logic asks through this interface; the program passes QtFileDialogs in, tests
// pass ScriptedFileDialogs. Thread: UI thread only. Nothing throws.

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

namespace platform {

struct FileDialogOptions {
    QString title;
    QString fileName;   // proposed file name (may include a folder)
    QString initialDir; // folder shown first; empty: the dialog's choice
    QString defaultExt; // ".flb" or "flb": appended when the user types a name without one
    // "Description|*.ext;*.ext2|All files (*.*)|*.*": pairs of description and patterns.
    QString filter;
    bool confirmOverwrite = false; // the callers ask their own overwrite question by default
    bool mustExist = true;         // false: an open dialog also takes a name to be created
    int filterIndex = 1;           // the filter shown first, counted from 1 as in `filter`
};

// A chosen file and the filter (counted from 1) under which the user confirmed it.
struct FileChoice {
    QString path;
    int filterIndex = 1;
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // The chosen path(s), or nullopt when the user cancels.
    virtual std::optional<QString> openFile(const FileDialogOptions& options) = 0;
    virtual std::optional<QStringList> openFiles(const FileDialogOptions& options) = 0;
    virtual std::optional<QString> saveFile(const FileDialogOptions& options) = 0;
    virtual std::optional<QString> directory(const FileDialogOptions& options) = 0;
    // As openFile and saveFile, also telling which filter the user confirmed the file under.
    virtual std::optional<FileChoice> openFileOfType(const FileDialogOptions& options) = 0;
    virtual std::optional<FileChoice> saveFileOfType(const FileDialogOptions& options) = 0;
};

// The extension a file type of `filter` (counted from 1) stands for: ".fl_" for
// "Compressed Logbook|*.fl_". Empty for a type of several patterns, a wildcard one or an index
// out of range: such a type names no extension of its own.
QString TypeExtension(const QString& filter, int filterIndex);

// `path` as chosen under a type: a file name typed without an extension gets the type's own
// extension, else `defaultExt`; a name with an extension is kept as typed.
QString WithTypeExtension(const QString& path, const FileDialogOptions& options, int filterIndex);

// "Logbook|*.flb|All files (*.*)|*.*" -> "Logbook (*.flb);;All files (*)". "*.*" becomes "*",
// since a Linux file name need not contain a point.
QString qtFileFilter(const QString& filter);

// Records every request and answers from a queue; an empty queue cancels. A path queued with a
// filter index is confirmed under that filter, else under the one preset.
class ScriptedFileDialogs : public FileDialogs {
public:
    struct Request {
        QString kind; // "open", "openMany", "save", "directory"
        FileDialogOptions options;
    };

    void queue(std::optional<QStringList> answer, int filterIndex = 0) {
        m_answers.push_back(std::move(answer));
        m_filters.push_back(filterIndex);
    }
    void queuePath(const QString& path, int filterIndex = 0) {
        queue(QStringList{path}, filterIndex);
    }
    void queueCancel() { queue(std::nullopt); }
    const std::deque<Request>& requests() const { return m_requests; }

    std::optional<QString> openFile(const FileDialogOptions& options) override;
    std::optional<QStringList> openFiles(const FileDialogOptions& options) override;
    std::optional<QString> saveFile(const FileDialogOptions& options) override;
    std::optional<QString> directory(const FileDialogOptions& options) override;
    std::optional<FileChoice> openFileOfType(const FileDialogOptions& options) override;
    std::optional<FileChoice> saveFileOfType(const FileDialogOptions& options) override;

private:
    std::optional<QStringList> next(const QString& kind, const FileDialogOptions& options,
                                    int* filterIndex = nullptr);
    std::optional<QString> first(const QString& kind, const FileDialogOptions& options,
                                 int* filterIndex = nullptr);
    std::optional<FileChoice> typed(const QString& kind, const FileDialogOptions& options);

    std::deque<Request> m_requests;
    std::deque<std::optional<QStringList>> m_answers;
    std::deque<int> m_filters; // 0: the preset filter
};

} // namespace platform
