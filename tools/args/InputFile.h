#pragma once
// The one rule for every file a tool reads from outside (platform::fileread): a regular file only,
// within a bound. A pipe or a device is refused before anything is read, so a tool never waits
// for a writer nor reads without end; the refusal is one line naming the tool, the file and what
// it is.

#include "platform/fileread/RegularFile.h"

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <optional>

namespace toolargs {

// The largest logbook a tool copies whole into memory.
inline constexpr qint64 kMaxLogbookBytes = qint64(512) << 20;

// The whole file at `path` when it is a regular file of at most `maxBytes`; nothing, after the
// line "TOOL: PATH: REASON" on standard error, when it is not.
inline std::optional<QByteArray> ReadInputFile(const char* tool, const QString& path,
                                               qint64 maxBytes) {
    platform::fileread::TFileBytes read = platform::fileread::ReadRegularFile(path, maxBytes);
    if (!read.Ok()) {
        std::fprintf(stderr, "%s: %s: %s\n", tool, qPrintable(path), qPrintable(read.Error));
        return std::nullopt;
    }
    return std::move(read.Bytes);
}

// For an input that a library opens by its path (a logbook, a Pelagrin file): false, after the
// same line, when something other than a regular file is at `path`.
inline bool IsRegularInput(const char* tool, const QString& path) {
    const QString kind = platform::fileread::KindOf(path);
    if (kind.isEmpty())
        return true;
    std::fprintf(stderr, "%s: %s: %s, not a regular file\n", tool, qPrintable(path),
                 qPrintable(kind));
    return false;
}

} // namespace toolargs
