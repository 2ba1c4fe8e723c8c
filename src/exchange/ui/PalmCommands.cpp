// The Roamwise Palm part of the exchange commands: the import of *.xml logbooks with the progress
// window, the store following in the status area and a refused file shown; and the import that
// opens by itself after a synchronisation.

#include "exchange/ui/ExchangeCommands.h"

#include "core/base/ProgramOptions.h"
#include "core/data/DataModul.h"
#include "core/shell/ui/ActionRegistry.h"
#include "core/shell/ui/Shell.h"
#include "core/store/StoreServices.h"
#include "exchange/uddf/PalmImport.h"
#include "exchange/uddf/PalmSynchronisation.h"
#include "platform/dialogs/Prompts.h"
#include "platform/progress/ReadProgressSink.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

std::optional<int> TExchangeCommands::StorePalmFile(const QString& fileName) {
    TDiveData& data = *DiveData();
    TLogbookStoreServices services(data.Tables);
    services.List = &data.List;
    FShell.FollowStore(services);
    const std::unique_ptr<IReadProgress> progress = CreateReadProgress();
    try {
        return palm::ImportUDDF(data.Tables, services, TStoreOptions::Read(), fileName,
                                progress.get());
    } catch (const EKelpmarkImport& e) {
        prompts().beep(platform::Beep::Error);
        prompts().error(e.Message());
        return std::nullopt;
    }
}

bool TExchangeCommands::eventFilter(QObject* watched, QEvent* event) {
    // The parent is the shell's window; the shell itself is gone while its window is destroyed.
    if (!FShown && event->type() == QEvent::Show && watched == parent()) {
        FShown = true;
        StartAutomaticPalmImport();
    }
    return QObject::eventFilter(watched, event);
}

void TExchangeCommands::StartAutomaticPalmImport() {
    if (!AutomaticPalmImportDue(ProgramOptions().CheckBoxAutoPalm, TPalmSettings::Read()))
        return;
    // The main window finishes showing first.
    QTimer::singleShot(500, this, [this] {
        if (!DiveData() || !FShell.LogbookOpen())
            return;
        FShell.Actions().Run(QStringLiteral("Import"), [this] { AutomaticPalmImport(); });
    });
}

int TExchangeCommands::AutomaticPalmImport() {
    const int palm = int(TImportFormat::RoamwisePalm);
    const int format = ImportLogbookFile(palm, TPalmSettings::Read().ImportSub);
    const TPalmSettings before = TPalmSettings::Read();
    const TPalmSettings after = AfterAutomaticPalmImport(before, format, palm);
    if (!(after == before))
        after.Write();
    return format;
}
