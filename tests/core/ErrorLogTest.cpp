/*
 * Tests the error log and the handler for exceptions that escape. WriteErrorLog appends a record
 * of CRLF-ended lines: a "***" mark, a stamp with the sender's class and the exception, version
 * and system facts, memory figures, and the logbook's path, size and date when the logbook can be
 * read. AppException writes such a record with registered secret texts hidden, shows the error
 * through the prompts, closes the logbook through the context's closer and tells the caller
 * whether to end the program. Exceptions that escape an event or a thread take the same path. The
 * log falls back beside the logbook when the state folder cannot be written.
 */
#include "core/base/ErrorLog.h"
#include "core/base/AppException.h"

#include "StartupFixture.h"

#include <QDateTime>
#include <QRegularExpression>
#include <stdexcept>
#include <thread>

namespace {

// Wraps an exception of type E, built from the text, in the exception_ptr that WriteErrorLog and
// AppException take, so a test can pass one without throwing it.
template <class E> std::exception_ptr make(const char* what) {
    return std::make_exception_ptr(E(what));
}

} // namespace

using ErrorLog = StartupFixture;

TEST_F(ErrorLog, RecordLinesInOrder) {
    const QString logbook = dir.filePath("dives.flb");
    // A logbook of 1234 bytes, so the logbook line can be matched with its exact size.
    writeFile(logbook, QByteArray(1234, 'x'));
    context.Switches.LogbookFileName = logbook;
    QObject sender;
    const QString file = dir.filePath("logs/Fathomlog.dbg");
    ASSERT_TRUE(WriteErrorLog(file, &sender, make<std::runtime_error>("boom")));
    // A null sender and a null exception still give a full record; the checks on its stamp line
    // below show "nil" and "Exception" with an empty message.
    ASSERT_TRUE(WriteErrorLog(file, nullptr, nullptr));

    const QString text = QString::fromUtf8(readFile(file));
    EXPECT_TRUE(text.endsWith("\r\n"));
    const QStringList lines = text.split("\r\n");
    ASSERT_EQ(lines.size(), 11) << text.toStdString(); // two records of five lines, then ""
    EXPECT_EQ(lines[0], "***");
    EXPECT_TRUE(
        QRegularExpression("^.+, QObject : std::runtime_error - boom$").match(lines[1]).hasMatch())
        << lines[1].toStdString();
    // The stamp is everything before ", QObject". Three colon-separated numbers in it would mean
    // seconds were written, which the check refuses.
    const QString stamp = lines[1].section(QStringLiteral(", QObject"), 0, 0);
    EXPECT_FALSE(QRegularExpression("\\d+:\\d+:\\d+").match(stamp).hasMatch())
        << "no seconds: " << stamp.toStdString();
    EXPECT_TRUE(QRegularExpression("^  Ver\\. 2\\.0301Eng - SQLite: [0-9.]+ SQLCipher: [0-9.]+ - "
                                   "Linux \\S+ - CPU: \\S+ Processors: [1-9][0-9]*$")
                    .match(lines[2])
                    .hasMatch())
        << lines[2].toStdString();
    // Each memory figure is upper-case hexadecimal of at least eight digits.
    EXPECT_TRUE(QRegularExpression("^  Memory: Physical total [0-9A-F]{8,}, Physical free "
                                   "[0-9A-F]{8,}, Virtual total [0-9A-F]{8,}, Virtual free "
                                   "[0-9A-F]{8,}$")
                    .match(lines[3])
                    .hasMatch())
        << lines[3].toStdString();
    // The logbook path is escaped because its points and slashes would otherwise act as regex
    // syntax. The date has seconds, unlike the stamp.
    EXPECT_TRUE(QRegularExpression("^  Logbook: " + QRegularExpression::escape(logbook) +
                                   " - Size 1234 - Date \\d\\d\\.\\d\\d\\.\\d{4} "
                                   "\\d\\d:\\d\\d:\\d\\d - Ver\\. 1\\.0212$")
                    .match(lines[4])
                    .hasMatch())
        << lines[4].toStdString();
    EXPECT_EQ(lines[5], "***");
    EXPECT_TRUE(lines[6].endsWith(", nil : Exception - ")) << lines[6].toStdString();

    // No logbook line when the logbook cannot be read.
    context.Switches.LogbookFileName = dir.filePath("gone.flb");
    // Removed so the count covers only the next record: four lines without a logbook line, plus
    // the empty piece after the last CRLF, make five.
    QFile::remove(file);
    ASSERT_TRUE(WriteErrorLog(file, nullptr, make<std::logic_error>("x")));
    EXPECT_EQ(QString::fromUtf8(readFile(file)).split("\r\n").size(), 5);

    // A path under /proc cannot be created, so the write reports failure by returning false.
    EXPECT_FALSE(WriteErrorLog("/proc/none/Fathomlog.dbg", nullptr, nullptr));
}

TEST_F(ErrorLog, TextsAreWrittenAsTheyStand) {
    // Place markers in the logbook's path or the message are not filled in.
    context.Switches.LogbookFileName = dir.filePath("100%2 %3 %1.flb");
    // The logbook must exist with three bytes, so the logbook line reads "Size 3".
    writeFile(AppContext().Switches.LogbookFileName, "abc");
    const QString file = dir.filePath("Fathomlog.dbg");
    ASSERT_TRUE(WriteErrorLog(file, nullptr, make<std::runtime_error>("50%1 %2")));
    const QStringList lines = QString::fromUtf8(readFile(file)).split("\r\n");
    // One record of five lines plus the empty piece after the final CRLF.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[1].endsWith(" : std::runtime_error - 50%1 %2")) << lines[1].toStdString();
    EXPECT_TRUE(lines[4].startsWith("  Logbook: " + AppContext().Switches.LogbookFileName +
                                    " - Size 3 - Date "))
        << lines[4].toStdString();
    EXPECT_TRUE(lines[4].endsWith(" - Ver. 1.0212")) << lines[4].toStdString();
}

// Counts the closes of the logbook that the exception path asks for.
struct CountingCloser : ILogbookCloser {
    int closed = 0;
    void CloseLogbook() override { ++closed; }
};

TEST_F(ErrorLog, UnhandledExceptionIsLoggedShownAndEndsTheProgram) {
    CountingCloser closer;
    context.LogbookCloser = &closer;
    // Every occurrence of a registered secret text is replaced by "***", both in the log and in
    // the message shown.
    context.SecretTexts << "s3cret";
    // Removed so the later read sees only this call's record.
    QFile::remove(ErrorLogFileName());
    EXPECT_EQ(AppException(nullptr, make<std::runtime_error>("bad key s3cret")),
              AppExceptionOutcome::EndProgram);
    // The logbook is closed once, before the program is told to end.
    EXPECT_EQ(closer.closed, 1);
    EXPECT_TRUE(
        ErrorLogFileName().startsWith(qEnvironmentVariable("XDG_STATE_HOME") + "/Fathomlog/"));
    const QString log = QString::fromUtf8(readFile(ErrorLogFileName()));
    EXPECT_TRUE(log.contains("bad key ***"));
    EXPECT_FALSE(log.contains("s3cret"));
    EXPECT_EQ(prompts.texts("error"), QStringList{"bad key ***"});

    // With -log nothing is written, the error is still shown and ends the program.
    context.Switches.NoErrorLog = true;
    QFile::remove(ErrorLogFileName());
    EXPECT_EQ(AppException(nullptr, make<std::runtime_error>("again")),
              AppExceptionOutcome::EndProgram);
    EXPECT_FALSE(QFile::exists(ErrorLogFileName()));
    EXPECT_EQ(prompts.texts("error").last(), "again");
}

// An EInOutError with this text from the registered partner-profile dialog, or from one of its
// children, is only reported to the user. The logbook stays open and no log is written.
TEST_F(ErrorLog, InputOutputErrorOfThePartnerDialogOnlyTellsTheUser) {
    CountingCloser closer;
    context.LogbookCloser = &closer;
    QObject dialog;
    // The child's parent is the registered dialog, so an exception sent by the child counts as
    // coming from inside the dialog.
    QObject child(&dialog);
    QObject elsewhere;
    context.PartnerProfileDialog = &dialog;
    QFile::remove(ErrorLogFileName());

    EXPECT_EQ(AppException(&child, make<EInOutError>("I/O error 21")),
              AppExceptionOutcome::Continue);
    EXPECT_EQ(prompts.texts("error"), QStringList{"Selected drive is not valid."});
    EXPECT_EQ(closer.closed, 0);
    EXPECT_FALSE(QFile::exists(ErrorLogFileName()));

    // The same error elsewhere, or another error in the dialog, ends the program.
    EXPECT_EQ(AppException(&elsewhere, make<EInOutError>("I/O error 21")),
              AppExceptionOutcome::EndProgram);
    EXPECT_EQ(AppException(&dialog, make<std::runtime_error>("x")),
              AppExceptionOutcome::EndProgram);
    // Each of the two ending calls closes the logbook once; the continued call closed nothing.
    EXPECT_EQ(closer.closed, 2);
}

// What one run registers (its secret texts, its partner-profile dialog) ends with its context: a
// later context neither hides that text nor spares that dialog.
TEST_F(ErrorLog, SecretsAndPartnerDialogEndWithTheirContext) {
    // The dialog outlives the run's context, so the call after the scope sees the same object with
    // nothing registered for it.
    QObject dialog;
    {
        // While this TAppContext exists, HideSecrets and AppException read its secret texts and
        // its dialog.
        TAppContext run;
        run.SecretTexts << "run-secret";
        run.PartnerProfileDialog = &dialog;
        EXPECT_EQ(HideSecrets("key run-secret"), "key ***");
        EXPECT_EQ(AppException(&dialog, make<EInOutError>("I/O error 21")),
                  AppExceptionOutcome::Continue);
    }
    EXPECT_EQ(HideSecrets("key run-secret"), "key run-secret");
    EXPECT_EQ(AppException(&dialog, make<EInOutError>("I/O error 21")),
              AppExceptionOutcome::EndProgram);
}

TEST_F(ErrorLog, LogBesideTheLogbookWhenTheStateFolderIsNotWritable) {
    // Restored afterwards, so later tests see the fixture's state folder again.
    const QByteArray saved = qgetenv("XDG_STATE_HOME");
    // /proc/none cannot be created, which forces the fallback.
    qputenv("XDG_STATE_HOME", "/proc/none");
    context.Switches.LogbookFileName = dir.filePath("book/dives.flb");
    writeFile(AppContext().Switches.LogbookFileName, "x");
    AppException(nullptr, make<std::runtime_error>("beside"));
    qputenv("XDG_STATE_HOME", saved);
    // The fallback log keeps the log's file name but lies in the logbook's own folder.
    EXPECT_TRUE(readFile(dir.filePath("book/Fathomlog.dbg")).contains("beside"));
}

TEST_F(ErrorLog, NotifyRoutesAnEscapingExceptionToTheHandler) {
    // Throws only for a User event, so every other event reaches QObject as usual.
    struct Thrower : QObject {
        bool event(QEvent* e) override {
            if (e->type() == QEvent::User)
                throw std::runtime_error("from an event");
            return QObject::event(e);
        }
    } thrower;
    // No log file is written, so only the message path is checked.
    context.Switches.NoErrorLog = true;
    QEvent e(QEvent::User);
    // The exception is caught around the delivery instead of leaving sendEvent. The delivery then
    // reports false and the message is shown as an error.
    EXPECT_FALSE(QCoreApplication::sendEvent(&thrower, &e));
    EXPECT_EQ(prompts.texts("error"), QStringList{"from an event"});
}

TEST_F(ErrorLog, EscapeFromAThreadIsLoggedBesideTheLogbookWhenTheStateFolderIsNotWritable) {
    // The death test runs this body again in a child process: fixed paths, not a temporary dir.
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    context.Switches.LogbookFileName = QDir::homePath() + "/book/dives.flb";
    writeFile(AppContext().Switches.LogbookFileName, "x");
    PublishErrorLogFacts(context); // what a record written off the user-interface thread shows
    const QString log = QDir::homePath() + "/book/Fathomlog.dbg";
    // Set after the logbook is written, so only the default log folder is unwritable.
    qputenv("XDG_STATE_HOME", "/proc/none");
    // An exception that leaves a thread's function ends the process. The empty pattern accepts any
    // output from the dying child.
    EXPECT_DEATH(std::thread([] { throw std::runtime_error("lost in a thread"); }).join(), "");
    qputenv("XDG_STATE_HOME", QFile::encodeName(QDir::homePath() + "/state"));
    // The parent finds the child's record because both use the same fixed path.
    EXPECT_TRUE(readFile(log).contains("lost in a thread"));
    // Removed because the fixed path outlives the test.
    QFile::remove(log);
}
