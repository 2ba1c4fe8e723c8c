/*
 * Writes one diagnostic record per fatal exception to a log file. Each record draws on
 * TErrorLogFacts: on the context thread straight from AppContext, elsewhere from the copy
 * PublishErrorLogFacts last stored under g_publishedLock. AppendErrorRecord tries the state-folder
 * file first and, only when that cannot be opened, the file beside the open logbook. WriteErrorLog
 * assembles the lines, hides the secret texts over the whole record and appends it as UTF-8.
 */
#include "core/base/ErrorLog.h"
#include "core/base/AppContext.h"
#include "core/base/LocaleFormats.h"

#include "core/base/NonDigitText.h"
#include "core/base/ProgramIdentity.h"
#include "platform/com/DatabaseLibrary.h"
#include "platform/sys/Folders.h"
#include "platform/sys/SystemInfo.h"
#include "platform/time/DateText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <utility>

namespace {

// Turns a mangled type name into readable form, keeping the raw name when that fails; the buffer
// from __cxa_demangle is released with std::free.
QString demangle(const char* name) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                               std::free);
    return QString::fromLatin1(status == 0 && out ? out.get() : name);
}

// Upper-case hexadecimal, zero-padded to at least eight digits.
QString hex8(std::uint64_t v) {
    return QStringLiteral("%1").arg(v, 8, 16, QLatin1Char('0')).toUpper();
}

// 20301 becomes "2.0301": four decimals, then every non-digit turned into a dot, so the text is
// the same whatever decimal point is printed.
QString versionText(int timesTenThousand) {
    return ReplaceNonDigitsByDot(QString::asprintf("%.4f", timesTenThousand / 10000.0));
}

QString systemText() {
    const platform::sys::SystemInfo s = platform::sys::systemInfo();
    return QStringLiteral("%1 %2 - CPU: %3 Processors: %4")
        .arg(s.systemName, s.kernelRelease, s.machine)
        .arg(s.processors);
}

std::mutex g_publishedLock;
TErrorLogFacts g_published;

// Live facts on the context thread; elsewhere a copy made under the lock, so the caller holds no
// reference into shared state.
TErrorLogFacts currentFacts() {
    if (OnAppContextThread())
        return ErrorLogFactsOf(AppContext());
    const std::lock_guard lock(g_publishedLock);
    return g_published;
}

QString hideSecrets(QString text, const QStringList& secrets) {
    // Empty secrets are skipped.
    for (const QString& s : secrets)
        if (!s.isEmpty())
            text.replace(s, QLatin1String("***"));
    return text;
}

QString besideLogbook(const QString& logbook) {
    if (logbook.isEmpty())
        return {};
    // Fathomlog.dbg in the logbook's own folder.
    return QFileInfo(logbook).absoluteDir().filePath(QStringLiteral("Fathomlog.dbg"));
}

} // namespace

TErrorLogFacts ErrorLogFactsOf(const TAppContext& context) {
    return {context.Switches.NoErrorLog, context.Switches.LogbookFileName, context.SecretTexts,
            context.Locale};
}

void PublishErrorLogFacts(const TAppContext& context) {
    // The facts are copied before the lock is taken, so the locked part is only a move.
    TErrorLogFacts facts = ErrorLogFactsOf(context);
    const std::lock_guard lock(g_publishedLock);
    g_published = std::move(facts);
}

ExceptionText DescribeException(std::exception_ptr exception) {
    if (!exception)
        return {QStringLiteral("Exception"), {}};
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        return {demangle(typeid(e).name()), QString::fromUtf8(e.what())};
    } catch (...) {
        return {QStringLiteral("Exception"), {}};
    }
}

QString HideSecrets(QString text) {
    return hideSecrets(std::move(text), currentFacts().SecretTexts);
}

QString ShortDateTimeFormat() {
    return ShortDateFormat() + QLatin1Char(' ') + localeFormats().ShortTimeFormat;
}

bool WriteErrorLog(const QString& fileName, const QObject* sender, std::exception_ptr exception) {
    const TErrorLogFacts facts = currentFacts();
    QFile file(fileName);
    // Checked before opening, since opening for appending creates the file.
    const bool existed = file.exists();
    // On a first failure the folder is created and the open retried once; a second failure is the
    // only false result.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
    }
    // Only a newly created file is set to owner read and write; an existing one keeps its mode.
    if (!existed)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    const ExceptionText ex = DescribeException(exception);
    const QString senderClass =
        sender ? QString::fromLatin1(sender->metaObject()->className()) : QStringLiteral("nil");
    // The lines collected here are joined with CR LF and written in one call.
    QStringList lines;
    // A line of three asterisks starts each record and separates it from the one before.
    lines << QStringLiteral("***");
    // Timestamp, sender class ("nil" without a sender), exception class and message.
    lines << QStringLiteral("%1, %2 : %3 - %4")
                 .arg(QLocale().toString(QDateTime::currentDateTime(),
                                         ShortDateFormat() + QLatin1Char(' ') +
                                             facts.Locale.ShortTimeFormat),
                      senderClass, ex.className, ex.message);
    lines << QStringLiteral("  Ver. ") + versionText(ProgramVersion) + QStringLiteral("Eng") +
                 QStringLiteral(" - SQLite: ") +
                 ReplaceNonDigitsByDot(platform::com::sqliteVersionText()) +
                 QStringLiteral(" SQLCipher: ") +
                 ReplaceNonDigitsByDot(platform::com::sqlcipherVersionText()) +
                 QStringLiteral(" - ") + systemText();
    const platform::sys::SystemInfo s = platform::sys::systemInfo();
    lines << QStringLiteral("  Memory: Physical total %1, Physical free %2, Virtual total %3, "
                            "Virtual free %4")
                 .arg(hex8(s.physicalTotal), hex8(s.physicalFree), hex8(s.virtualTotal),
                      hex8(s.virtualFree));
    const QString& logbookName = facts.LogbookFileName;
    QFile logbook(logbookName);
    // The logbook line appears only when a logbook is named and can be opened for reading.
    if (!logbookName.isEmpty() && logbook.open(QIODevice::ReadOnly)) {
        const QFileInfo info(logbookName);
        const QString sep = facts.Locale.TimeSeparator;
        // The time separator is quoted as literal text, so a separator that is a letter is not
        // read as a format field: "dd.MM.yyyy hh':'mm':'ss".
        const QString date =
            info.lastModified().toString(QStringLiteral("dd.MM.yyyy hh'") + sep +
                                         QStringLiteral("'mm'") + sep + QStringLiteral("'ss"));
        // One arg() call: a "%2" in the path must not be filled in by the next one.
        lines << QStringLiteral("  Logbook: %1 - Size %2 - Date %3 - Ver. %4")
                     .arg(logbookName, QString::number(logbook.size()), date,
                          versionText(ErrorLogLogbookVersion));
    }
    // A line that cannot be written leaves the record incomplete; the caller goes on regardless.
    file.write(
        hideSecrets(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), facts.SecretTexts)
            .toUtf8());
    file.flush();
    file.close();
    // True whenever the file opened, whether or not the write succeeded.
    return true;
}

QString ErrorLogFileName() {
    // mkpath also succeeds on an existing folder, so its mode is set to owner-only on every call;
    // the path is returned even when creation failed.
    const QString folder = platform::sys::stateFolder(QStringLiteral("Fathomlog"));
    if (QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder + QStringLiteral("/Fathomlog.dbg");
}

QString ErrorLogFileNameBesideLogbook() {
    return besideLogbook(currentFacts().LogbookFileName);
}

void AppendErrorRecord(const QObject* sender, std::exception_ptr exception) {
    const TErrorLogFacts facts = currentFacts();
    // The facts are read here for the switch and the fallback; WriteErrorLog reads them again
    // itself.
    if (facts.NoErrorLog || WriteErrorLog(ErrorLogFileName(), sender, exception))
        return;
    const QString beside = besideLogbook(facts.LogbookFileName);
    // With no logbook open there is no fallback, and the record is not written anywhere.
    if (!beside.isEmpty())
        WriteErrorLog(beside, sender, exception);
}
