#pragma once
// The error log: one diagnostic record per fatal exception, appended to a text file that the
// program never shortens. Thread: any, but records from two threads may interleave. On the
// user-interface thread a record reads the current context; on any other thread (an exception
// escaping a thread ends in the terminate handler there) it uses the facts the user-interface
// thread published last. Nothing throws.

#include "core/base/LocaleFormats.h"

#include <QString>
#include <QStringList>
#include <exception>

class QObject;
class TAppContext;

// What a record takes from the application context.
struct TErrorLogFacts {
    bool NoErrorLog = false;
    QString LogbookFileName; // empty: no logbook open
    QStringList SecretTexts;
    LocaleFormats Locale;
};
TErrorLogFacts ErrorLogFactsOf(const TAppContext& context);
// Hands `context`'s facts over to records written off the user-interface thread; called on that
// thread whenever one of them changes (the start-up switches, the open logbook).
void PublishErrorLogFacts(const TAppContext& context);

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
