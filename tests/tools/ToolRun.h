#pragma once
// Runs a tool as a program in a folder of its own, with an environment the test chooses.

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace tooltest {

struct TRun {
    bool Finished = false; // ended by itself (not crashed, not killed after the wait)
    int Status = -1;
    QByteArray Out, Err;
};

inline TRun Run(const QString& program, const QStringList& arguments, const QString& folder,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                int waitMs = 60000) {
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessEnvironment(environment);
    p.start(program, arguments);
    TRun run;
    run.Finished = p.waitForFinished(waitMs) && p.exitStatus() == QProcess::NormalExit;
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished(10000);
    }
    run.Status = run.Finished ? p.exitCode() : -1;
    run.Out = p.readAllStandardOutput();
    run.Err = p.readAllStandardError();
    return run;
}

// The names in `folder`, hidden ones too.
inline QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace tooltest
