/*
 * Runs the start-up sequence before any window exists. RunStartupChecks sets the program folder
 * and registry key, claims the single running copy, and checks each component's version against
 * its minimum. It then resets the user's settings when the installation record is newer than the
 * user's time, applies the command-line switches and publishes the error-log facts; any exception
 * in these steps ends the start with a message. The reset copies a demo logbook from the template
 * into the user's documents, or falls back to a save dialog. Version and time texts go through
 * their own parsers, so the locale's decimal mark does not change the result.
 */
#include "core/shell/Startup.h"

#include "core/base/AppContext.h"
#include "core/base/ErrorLog.h"
#include "core/base/LocaleFormats.h"
#include "core/base/NonDigitText.h"
#include "core/base/ProgramIdentity.h"
#include "core/base/ProgramOptions.h"
#include "core/base/Registry.h"
#include "core/base/settings/InstallationSettings.h"
#include "core/base/settings/MainSettings.h"
#include "core/base/settings/PalmSettings.h"
#include "core/base/settings/WindowSettings.h"
#include "platform/com/DatabaseLibrary.h"
#include "platform/com/ServerRegistry.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/dialogs/Prompts.h"
#include "platform/sys/Folders.h"
#include "platform/sys/SingleInstance.h"
#include "platform/time/DateTime.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <functional>

namespace {

constexpr char kInstallationRecordFile[] = "Fathomlog-installation.ini";
constexpr char kDatabaseDownloadInfo[] =
    "Install the latest SQLCipher library (Debian package libsqlcipher0) from your "
    "distribution:\nhttps://packages.debian.org/libsqlcipher0";

// One required component: how to get its version text, the lowest accepted version, and the
// message prefixes for an unreadable (0) and a too-old version.
struct Component {
    std::function<QString(const QString& programFolder, const DatabaseVersionTexts&)> version;
    double minimum;
    const char* zeroPrefix;
    const char* tooOldPrefix;
    const char* downloadInfo; // shown after the question, whatever the answer; may be null
};

// Checked in this order by CheckComponents. The first two ask the server registry in the program
// folder; the last two take the texts of the linked database library.
const Component kComponents[] = {
    {[](const QString& f, const DatabaseVersionTexts&) {
         return GetComServerVersion(QString::fromLatin1(ProgIdCalculate), f);
     },
     1.4, "Calculate.dll error: ", "Detected Calculate.dll version is too old. Version: ", nullptr},
    {[](const QString& f, const DatabaseVersionTexts&) {
         return GetComServerVersion(QString::fromLatin1(ProgIdOld), f);
     },
     1.6, "Old.dll error: ", "Detected Old.dll version is too old. Version: ", nullptr},
    {[](const QString&, const DatabaseVersionTexts& d) { return d.sqlite; }, 3.0,
     "SQLite error: ", "Detected SQLite version is too old. Version: ", kDatabaseDownloadInfo},
    {[](const QString&, const DatabaseVersionTexts& d) { return d.sqlcipher; }, 3.4,
     "SQLCipher error: ", "Detected SQLCipher version is too old. Version: ",
     kDatabaseDownloadInfo},
};

// Appends '/' only when it is missing, so "a/b" and "a/b/" both give "a/b/".
QString withSlash(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// An empty optional when the text is still not a number after the marks are replaced, so callers
// can tell an unreadable time from 0.
std::optional<double> timeValue(const QString& text) {
    bool ok = false;
    // Every non-digit stands for the decimal mark; read it the same way whatever the locale.
    const double v = QLocale::c().toDouble(ReplaceNonDigitsByDot(text), &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

// SHA-256 of the whole file, or empty when it cannot be opened or read; an empty hash never counts
// as equal.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return {};
    return h.result();
}

// "Demo.flb" -> "Demo 2.flb", "Demo 3.flb", ...: the first name not taken.
QString freeNameBeside(const QString& path) {
    const QFileInfo info(path);
    // Tries the numbers 2 to 999; when all of them are taken the result is empty and the caller
    // gives up. completeBaseName keeps inner dots, so "a.b.flb" gives "a.b 2.flb".
    for (int n = 2; n < 1000; ++n) {
        const QString candidate = info.dir().filePath(
            QStringLiteral("%1 %2.%3").arg(info.completeBaseName()).arg(n).arg(info.suffix()));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return {};
}

bool copyTemplate(const QString& templateFile, const QString& target) {
    // QFile::copy does not overwrite an existing file, which is why placeDemoLogbook removes an
    // equal target first.
    if (!QFile::copy(templateFile, target))
        return false;
    // The template may lie read-only in the installation; the user's logbook must be writable.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return true;
}

// Copies the template to target. An existing file that equals the template is replaced; one that
// differs is the user's own logbook: it is kept, the template goes under a free name beside it
// and the user is told. The path written, or empty when the copy failed; *deleteFailed is set when
// an existing target could not be removed.
QString placeDemoLogbook(const QString& templateFile, const QString& target, bool* deleteFailed) {
    *deleteFailed = false;
    QString destination = target;
    if (QFileInfo::exists(target)) {
        // An unreadable target gives an empty hash and counts as the user's own file, so it is
        // kept and never removed.
        const QByteArray have = fileHash(target);
        if (!have.isEmpty() && have == fileHash(templateFile)) {
            if (!QFile::remove(target)) {
                *deleteFailed = true;
                return {};
            }
        } else {
            destination = freeNameBeside(target);
            if (destination.isEmpty() || !copyTemplate(templateFile, destination))
                return {};
            prompts().information(
                QStringLiteral("The logbook '%1' was kept. The demo logbook was copied to '%2'.")
                    .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(destination)));
            return destination;
        }
    }
    // Reached when no file was there, or when the equal one was removed.
    return copyTemplate(templateFile, destination) ? destination : QString();
}

// Used when the demo logbook could not be placed on its own; cancelling the dialog leaves no
// logbook name stored.
void chooseLogbookByDialog(const QString& templateFile) {
    platform::FileDialogOptions o;
    o.title = QStringLiteral("Select Directory for logbooks");
    o.fileName = QStringLiteral("Demo.flb");
    o.defaultExt = QStringLiteral(".flb");
    o.filter = QStringLiteral("Fathomlog Logbook|*.flb|All files (*.*)|*.*");
    const auto chosen = fileDialogs().saveFile(o);
    if (!chosen)
        return;
    const QFileInfo info(*chosen);
    // An existing file under any other name is taken as the user's logbook as it is; for Demo.flb
    // or a new name, the template is copied.
    if (info.exists() && info.fileName() != QLatin1String("Demo.flb")) {
        TMainSettings::WriteLogbookFileName(*chosen);
        return;
    }
    bool deleteFailed = false;
    const QString placed = placeDemoLogbook(templateFile, *chosen, &deleteFailed);
    if (deleteFailed) {
        prompts().beep(platform::Beep::Error);
        prompts().error(QStringLiteral("The target file could not be deleted"));
        return;
    }
    if (placed.isEmpty()) {
        prompts().beep(platform::Beep::Error);
        prompts().error(
            QStringLiteral("The source file could not be copied to the chosen target file"));
        return;
    }
    TMainSettings::WriteLogbookFileName(placed);
}

} // namespace

QString GetComServerVersion(const QString& progId, const QString& programFolder) {
    // The context's registry (with its extra registrations), looking in the given folder.
    platform::com::ServerRegistry registry = AppContext().Servers();
    registry.setProgramFolder(programFolder);
    return registry.versionText(progId);
}

double VersionTextToFloat(const QString& text) {
    const QString localeSeparator = localeFormats().DecimalSeparator;
    QString kept;
    bool separatorSeen = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            kept += c;
            continue;
        }
        const bool isSeparator =
            c == QLatin1Char('.') || QStringView(text).mid(i).startsWith(localeSeparator);
        if (!isSeparator || separatorSeen)
            break;
        separatorSeen = true;
        kept += QLatin1Char('.');
        if (c != QLatin1Char('.'))
            i += localeSeparator.size() - 1;
    }
    if (kept.isEmpty() || kept == QLatin1String("."))
        return 0;
    if (kept.endsWith(QLatin1Char('.')))
        kept.chop(1);
    bool ok = false;
    const double v = QLocale::c().toDouble(kept, &ok);
    return ok ? v : 0;
}

DatabaseVersionTexts LinkedDatabaseVersions() {
    return {platform::com::sqliteVersionText(), platform::com::sqlcipherVersionText()};
}

bool CheckComponents(const QString& programFolder, const DatabaseVersionTexts& database) {
    for (const Component& c : kComponents) {
        const QString version = c.version(programFolder, database);
        const double v = VersionTextToFloat(version);
        // A version of 0 (a text without a leading number, such as a message for a missing
        // library) takes the error prefix. For example, "1.3" against Calculate's 1.4 takes the
        // too-old prefix, while 1.4 or higher passes.
        const char* prefix = v == 0 ? c.zeroPrefix : (v < c.minimum ? c.tooOldPrefix : nullptr);
        if (!prefix)
            continue;
        prompts().beep(platform::Beep::Error);
        const platform::Answer answer =
            prompts().abortIgnore(QString::fromLatin1(prefix) + version);
        // The download note follows the question whatever the answer, so it is shown even before
        // an Abort ends the start.
        if (c.downloadInfo) {
            prompts().beep(platform::Beep::Warning);
            prompts().information(QString::fromLatin1(c.downloadInfo));
        }
        // Only Ignore goes on to the next component; any other answer stops the checks.
        if (answer != platform::Answer::Ignore)
            return false;
    }
    return true;
}

QString InstallationRecordFile(const QString& programFolder) {
    return QDir(programFolder).filePath(QString::fromLatin1(kInstallationRecordFile));
}

QString InstallationRecordSection() {
    // For example, ProgramVersion 20301: 20301 / 10000 = 2 and 301 / 1000 = 0, which gives "\2.0".
    return QStringLiteral("\\%1.%2").arg(ProgramVersion / 10000).arg(ProgramVersion % 10000 / 1000);
}

QString InstallationTimeText() {
    // UTC, so that the install step and the program agree.
    const double days = DayOfUnixMSecs(QDateTime::currentMSecsSinceEpoch());
    // The C locale: a locale with digits of its own (Arabic) would leave only separators.
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits keep the fraction of the day; any separator left in the text
    // becomes '.'.
    return ReplaceNonDigitsByDot(locale.toString(days, 'g', 15));
}

bool CheckInstallationTime(const QString& programFolder) {
    // Any exception while reading either time counts as no reset.
    try {
        const platform::settings::SettingsStore record(InstallationRecordFile(programFolder));
        QString machine =
            QFileInfo::exists(record.filePath())
                ? record.value(InstallationRecordSection(), QStringLiteral("InstallationTime"))
                      .value_or(QString())
                : QString();
        QString user = TInstallationSettings::Read().InstallationTime;
        // A user without a stored time counts as 0, so timeValue succeeds on it.
        if (user.isEmpty())
            user = QStringLiteral("0.0");
        const auto userTime = timeValue(user);
        if (!userTime)
            return false;
        // A record that holds "0.0" counts as no record.
        if (machine.isEmpty() || machine == QLatin1String("0.0"))
            return *userTime == 0; // no installation record: the first start of this user
        const auto machineTime = timeValue(machine);
        // A record time later than the user's stored time triggers the reset; an unreadable record
        // time never does.
        return machineTime && *machineTime > *userTime;
    } catch (...) {
        return false;
    }
}

void ResetUserSettings(const QString& programFolder) {
    // Called with an empty section name to remove the user's settings before the first-start
    // values are written.
    UserSettings().removeSection(QString());
    const QString templateFile = QDir(programFolder).filePath(QStringLiteral("FLIni.cfg"));
    bool placed = false;
    try {
        const QString documents = platform::sys::documentsFolder();
        if (!documents.isEmpty()) {
            TMainSettings::WriteMyDocumentsFolder(withSlash(documents));
            const QString demoFolder = withSlash(documents) + QStringLiteral("My Logbooks");
            // The demo logbook needs both the template beside the program and the "My Logbooks"
            // folder, which is created when missing.
            if (QFileInfo::exists(templateFile) && QDir().mkpath(demoFolder)) {
                bool deleteFailed = false;
                const QString demo = placeDemoLogbook(
                    templateFile, demoFolder + QStringLiteral("/Demo.flb"), &deleteFailed);
                if (!demo.isEmpty()) {
                    TMainSettings::WriteLogbookFileName(demo);
                    placed = true;
                }
            }
        }
    } catch (...) {
        placed = false;
    }
    // Without a placed demo logbook, the user picks one in a dialog; this happens before the
    // installation settings are written.
    if (!placed)
        chooseLogbookByDialog(templateFile);

    TInstallationSettings{withSlash(programFolder), InstallationTimeText(),
                          QStringLiteral("Fathomlog")}
        .Write();
    TProgramOptions::WriteShowToolTips(true);
    TPalmSettings::AfterReset().Write();
}

bool IsCommandLineSwitch(const QString& argument) {
    // Built once. The comparison ignores case but needs the whole argument, so "-LOG" matches and
    // "-logx" does not.
    static const QStringList switches{QStringLiteral("-rmr"),  QStringLiteral("-rml"),
                                      QStringLiteral("-rms"),  QStringLiteral("-nbi"),
                                      QStringLiteral("-over"), QStringLiteral("-log"),
                                      QStringLiteral("-ddata")};
    return switches.contains(argument, Qt::CaseInsensitive);
}

void ApplyCommandLine(const QStringList& arguments) {
    auto given = [&](const char* s) {
        return arguments.contains(QString::fromLatin1(s), Qt::CaseInsensitive);
    };
    // -rmr and -rml act on the stored settings at once, after any first-start reset.
    if (given("-rmr"))
        UserSettings().removeSection(QString());
    if (given("-rml"))
        TMainSettings::RemoveLogbookFileName();
    TStartupSwitches& switches = AppContext().Switches;
    // -rms and -nbi only set their switch when given; -over, -log and -ddata are set to true or
    // false on every call.
    if (given("-rms"))
        switches.ShowSplash = false;
    if (given("-nbi"))
        switches.NonBlockingIrDA = true;
    switches.ShowComponentVersions = given("-over");
    switches.NoErrorLog = given("-log");
    switches.ShowSelectionInfo = given("-ddata");

    switches.CommandLineLogbook.clear();
    QStringList names;
    for (const QString& a : arguments)
        if (!a.isEmpty() && !IsCommandLineSwitch(a))
            names << a;
    // Arguments that are not switches are first joined with spaces, for a path with spaces that
    // was split over several arguments; for example, "My" and "Dive.flb" give "My Dive.flb".
    const QString joined = names.join(QLatin1Char(' '));
    if (!joined.isEmpty() && QFileInfo(joined).isFile()) {
        switches.CommandLineLogbook = QFileInfo(joined).absoluteFilePath();
        return;
    }
    // Otherwise each name is tried alone; when several are files, the last one wins.
    for (const QString& n : names)
        if (QFileInfo(n).isFile())
            switches.CommandLineLogbook = QFileInfo(n).absoluteFilePath();
}

std::optional<platform::settings::ShowCmd> StoredChildWindowState(const QString& section) {
    // Values outside 1..3, such as 0, give no stored state.
    const std::int32_t v = TWindowSettings{section}.ShowCmd();
    if (v < 1 || v > 3)
        return std::nullopt;
    return static_cast<platform::settings::ShowCmd>(v);
}

bool RunStartupChecks(const StartupEnvironment& env) {
    TAppContext& context = AppContext();
    // NonBlockingIrDA starts false so that only -nbi, applied later by ApplyCommandLine, turns it
    // on.
    context.Switches.NonBlockingIrDA = false;
    context.Switches.LastRecallNoticeNumber = -1;
    const QFileInfo program(env.programPath);
    // The key follows the program file's base name: a program file "x.bin" gives "Software\x".
    context.Switches.RegistryBaseKey = QStringLiteral("Software\\") + program.completeBaseName();
    context.SetProgramFolder(withSlash(program.absolutePath()));
    const QString programFolder = context.ProgramFolder();

    // Claimed before the component checks, so a second copy ends without asking any question.
    if (env.instance && !env.instance->claim())
        return false; // the running copy has been asked to come to the front

    try {
        if (!CheckComponents(programFolder, LinkedDatabaseVersions()))
            return false;
        // The stored splash choice is read before the command line is applied, so -rms can
        // override it.
        context.Switches.ShowSplash = TProgramOptions::ReadShowSplash();
        // The reset runs before ApplyCommandLine, so -rmr and -rml still act on freshly reset
        // settings.
        if (CheckInstallationTime(programFolder))
            ResetUserSettings(programFolder);
        ApplyCommandLine(env.arguments);
        PublishErrorLogFacts(context);
        return true;
    } catch (const std::exception& e) {
        prompts().beep(platform::Beep::Error);
        prompts().error(
            QStringLiteral("Fathomlog cannot start: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        prompts().beep(platform::Beep::Error);
        prompts().error(QStringLiteral("Fathomlog cannot start."));
    }
    return false;
}
