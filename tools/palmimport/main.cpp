// Imports a Roamwise Palm logbook (*.xml) into a logbook through the program's import, with the
// dive calculator next to this tool, and prints the count message. A refused file prints the
// import's message on standard error, ends with status 1 and leaves the logbook as it was; so
// do a file that does not exist and a store the logbook refuses.
//
//   palmimport LOGBOOK FILE

#include "args/CommandLine.h"
#include "args/FileSizeLimit.h"
#include "core/base/AppContext.h"
#include "core/base/CountTexts.h"
#include "core/base/Registry.h"
#include "core/data/DataModul.h"
#include "core/store/StoreDives.h"
#include "core/store/StoreServices.h"
#include "exchange/uddf/PalmImport.h"
#include "platform/db/Error.h"
#include "platform/db/SystemError.h"
#include "platform/dialogs/Prompts.h"
#include "platform/sys/FileReplace.h"
#include "prompts/StderrPrompts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <exception>

namespace {

const char* const kUsage = "Usage: palmimport LOGBOOK FILE\n"
                           "Imports the Roamwise Palm logbook FILE (*.xml) into LOGBOOK and prints "
                           "how many new dives were inserted.\n";

// Messages go to standard error; the question about a changed dive computer is answered Yes,
// as importing the file is what was asked for, and every other question No: converting an older
// logbook or replacing a file is the user's to decide. An error is a store that failed (the
// import rolled back and counts no dive): the tool then ends with status 1.
class ToolPrompts : public toolprompts::TStderrPrompts {
public:
    ToolPrompts() : TStderrPrompts("palmimport") {}
    // Named like the tool's other failures: the tool, the logbook, the reason.
    void error(const QString& text) override {
        Failed = true;
        std::fprintf(stderr, "palmimport: %s: %s\n", qPrintable(Logbook), qPrintable(text));
    }
    QString Logbook;
    bool Failed = false;
    platform::Answer yesNo(const QString& text) override {
        return text == ChangedDiveComputerQuestion() ? told(text, platform::Answer::Yes)
                                                     : TStderrPrompts::yesNo(text);
    }
};

} // namespace

int main(int argc, char** argv) {
    toolargs::ReportFileSizeLimitAsWriteError();
    toolargs::TCommandLine line(argc, argv, kUsage, {}, 2, 2);
    if (line.Exit)
        return *line.Exit;
    QCoreApplication app(argc, argv);
    KeepUserSettingsUnchanged();
    const QString logbook =
        QFileInfo(QString::fromLocal8Bit(line.Files[0].c_str())).absoluteFilePath();
    const QString file = QString::fromLocal8Bit(line.Files[1].c_str());
    // The import takes a missing file for one without dives; asked for by name, it is an error.
    if (!QFileInfo::exists(file)) {
        std::fprintf(stderr, "palmimport: %s: no such file.\n", qPrintable(file));
        return 1;
    }

    if (platform::sys::SameFile(file, logbook)) {
        std::fprintf(stderr, "palmimport: %s is the same file as %s; nothing was written\n",
                     qPrintable(logbook), qPrintable(file));
        return 1;
    }

    ToolPrompts prompts;
    prompts.Logbook = logbook;
    TAppContext context(prompts);
    context.SetProgramFolder(QCoreApplication::applicationDirPath());
    TDiveData data{context};
    if (!data.OpenLogbook(logbook))
        return 1;
    TLogbookStoreServices services(data.Tables);
    int count = 0;
    try {
        count = palm::ImportUDDF(data.Tables, services, TStoreOptions::Read(), file);
    } catch (const EKelpmarkImport& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        return 1;
    } catch (const platform::db::Error& e) {
        // The import rolled back; the statement the engine refused is for the error log only.
        const QString reason = platform::db::SystemReason(data.Connection);
        std::fprintf(stderr, "palmimport: %s: %s\n", qPrintable(logbook),
                     qPrintable(e.kind() == platform::db::Error::Kind::Storage && !reason.isEmpty()
                                    ? e.message() + QStringLiteral(" (%1)").arg(reason)
                                    : e.message()));
        return 1;
    } catch (const std::exception& e) {
        // The import rolled back; what the logbook refused is named with it, as the program's
        // command boundary does.
        std::fprintf(stderr, "palmimport: %s: %s\n", qPrintable(logbook), e.what());
        return 1;
    }
    if (prompts.Failed)
        return 1;
    if (count >= 0) {
        const QString inserted =
            CountText(count, "new dive", "new dives") + QStringLiteral(" inserted");
        toolargs::StandardOutputNote() =
            QStringLiteral("%1 into %2").arg(inserted, logbook).toStdString();
        std::printf("%s.\n", qPrintable(inserted));
    }
    return 0;
}
