#pragma once
// Compressing and expanding whole files in the LZ format (LzCodec.h). Only a regular file is read
// (a device or a pipe is refused before anything is read), and a compressed file is expanded
// piece by piece, never held whole. The target follows the rule for every file the programs
// write (platform::sys::CheckWriteTarget): a read-only file or one that is not a regular file is
// refused. Output is written to a temporary file in the target's folder and renamed onto the
// target only when complete, so a failure leaves the target as it was; it is created readable
// and writable by its owner only.
// Synchronous; any thread. Failures return false with a reason in `error`; nothing throws.

#include <QString>
#include <QtGlobal>

namespace platform::lz {

// The largest file the format can record the length of.
inline constexpr qint64 MaxCompressedSourceBytes = 0xFFFFFFFFLL;

// Compresses `source` into `target`, recording the last character of `source`'s file name.
// `failed` receives the file a failure concerns: `source` (unreadable) or `target` (unwritable).
bool CompressFile(const QString& source, const QString& target, QString* error,
                  QString* failed = nullptr);

// Expands `source` into `target`; a damaged or truncated file leaves `target` untouched.
// `failed` as for CompressFile (a damaged file is `source`).
bool ExpandFile(const QString& source, const QString& target, QString* error,
                QString* failed = nullptr);

// The name a compressed file at `path` records for its expanded self: its last character replaced
// by the recorded one, in the same folder. Empty when the file cannot be read, is no compressed
// file, or records no letter or digit (the name would be guessed, or could leave the folder).
QString ExpandedName(const QString& path, QString* error = nullptr);

// The compressed copy's usual name: the last character of `path` replaced by "_".
QString CompressedName(const QString& path);

} // namespace platform::lz
