// The DAN DL7 part of the exchange commands: the export of the chosen dives with the progress
// window, and its result shown in the box the result asks for.

#include "exchange/ui/ExchangeCommands.h"

#include "core/data/DataModul.h"
#include "core/data/DiveList.h"
#include "exchange/dl7/Dl7Export.h"
#include "exchange/dl7/InstallationId.h"
#include "platform/dialogs/Prompts.h"
#include "platform/progress/ReadProgressSink.h"

int TExchangeCommands::ExportDl7File(const QString& fileName, bool level3,
                                     const std::vector<int>& diveIdx) {
    TDiveData& data = *DiveData();
    std::vector<int> dives = diveIdx;
    if (dives.empty() && data.List.CurrentDiveIdx() > 0)
        dives.push_back(data.List.CurrentDiveIdx());
    const std::unique_ptr<IReadProgress> progress = CreateReadProgress();
    const dl7::TExportResult result = dl7::ExportDL7(data.Connection, fileName, dives, level3,
                                                     dl7::CurrentFileStamp(), progress.get());
    switch (result.Box()) {
    case dl7::TExportResult::TBox::Error:
        prompts().beep(platform::Beep::Error);
        prompts().error(result.Message());
        break;
    case dl7::TExportResult::TBox::Information:
        prompts().beep(platform::Beep::Default);
        prompts().information(result.Message());
        break;
    case dl7::TExportResult::TBox::Warning:
        prompts().beep(platform::Beep::Information);
        prompts().warning(result.Message());
        break;
    }
    return result.Written;
}
