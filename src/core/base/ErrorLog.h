#pragma once
// The error log: one diagnostic record per fatal exception, appended to a text file that the
// program never shortens. Thread: any, but records from two threads may interleave.
// Nothing throws.

#include <QString>
#include <exception>

class QObject;

// The logbook format version the program writes, times 10000 (shown as 1.0212).
inline constexpr int ErrorLogLogbookVersion = 10212;

// Class name and message of an exception; "Exception" and an empty message for one that is not
// derived from std::exception.
struct ExceptionText {
    QString className;
    QString message;
};
ExceptionText DescribeException(std::exception_ptr exception);

// text with every secret text of the application context replaced by "***".
QString HideSecrets(QString text);

// The short date and time format of the locale, without seconds.
QString ShortDateTimeFormat();

// Appends one record to fileName (created when missing, mode 0600). False only when the file can
// neither be opened for appending nor created. sender may be null.
bool WriteErrorLog(const QString& fileName, const QObject* sender, std::exception_ptr exception);

// Where the record goes: $XDG_STATE_HOME/Fathomlog/Fathomlog.dbg (the folder is created).
QString ErrorLogFileName();
// The fallback beside the open logbook; empty when no logbook is open.
QString ErrorLogFileNameBesideLogbook();

// The record of an error the program reports: to ErrorLogFileName(), else beside the open
// logbook; nothing when NoErrorLog is set.
void AppendErrorRecord(const QObject* sender, std::exception_ptr exception);
