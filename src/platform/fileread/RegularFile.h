#pragma once
// The one rule for every file the programs read from outside: only a regular file is read (a
// pipe, a device or a folder is refused before anything is read, and opening never waits for a
// writer), and no more than a stated bound, checked against the file's size before the read.
// Synchronous; any thread; nothing throws.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace platform::fileread {

// A file opened for reading by the rule. Closed by the destructor.
class TRegularFile {
public:
    explicit TRegularFile(const QString& path);
    ~TRegularFile();
    TRegularFile(const TRegularFile&) = delete;
    TRegularFile& operator=(const TRegularFile&) = delete;

    bool Ok() const { return m_error.isEmpty(); }
    // Why the file cannot be read (what it is when it is no regular file: "a pipe, not a regular
    // file"; the system's reason).
    const QString& Error() const { return m_error; }
    bool Missing() const { return m_missing; }
    bool NotRegular() const { return m_notRegular; }
    qint64 Size() const { return m_size; } // when opened

    // Up to `max` next bytes; empty at the end. False on a read error.
    bool Read(qint64 max, QByteArray& out);

private:
    int m_fd = -1;
    qint64 m_size = 0;
    bool m_missing = false;
    bool m_notRegular = false;
    QString m_error;
};

enum class ReadOutcome { Read, Missing, NotRegular, TooLarge, Failed };

struct TFileBytes {
    ReadOutcome Outcome = ReadOutcome::Missing;
    QByteArray Bytes; // the whole file when Read
    QString Error;    // why it was not read
    bool Ok() const { return Outcome == ReadOutcome::Read; }
};

// What is at `path` when it is no regular file, in words: "a pipe", "a device", "a folder",
// "a socket" or "a special file"; empty for a regular file and when nothing is there.
QString KindOf(const QString& path);

// The whole of the regular file at `path`, when it holds at most `maxBytes` bytes (also should it
// grow while it is read).
TFileBytes ReadRegularFile(const QString& path, qint64 maxBytes);

} // namespace platform::fileread
