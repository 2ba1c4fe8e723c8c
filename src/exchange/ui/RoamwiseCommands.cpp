// The Roamwise CE part of the exchange commands: the import and export of *.asd archives with
// the progress window, the store following in the status area, and the result or the refusal
// shown.

#include "exchange/ui/ExchangeCommands.h"

#include "core/base/ProgramOptions.h"
#include "core/data/DataModul.h"
#include "core/data/DiveList.h"
#include "core/shell/ui/Shell.h"
#include "core/store/StoreServices.h"
#include "core/units/Units.h"
#include "exchange/roamwise/RoamwiseExport.h"
#include "exchange/roamwise/RoamwiseImport.h"
#include "platform/dialogs/Prompts.h"
#include "platform/progress/ReadProgressSink.h"

#include <QFileInfo>

int TExchangeCommands::ImportRoamwiseFile(const QString& fileName) {
    const std::optional<int> count = StoreRoamwiseFile(fileName);
    ShowImportResult(count);
    // A refused archive (no count) returns -1 like a refused computer, but ShowImportResult shows
    // nothing for it, since its error was already shown.
    return count.value_or(-1);
}

std::optional<int> TExchangeCommands::StoreRoamwiseFile(const QString& fileName) {
    TDiveData& data = *DiveData();
    TLogbookStoreServices services(data.Tables);
    services.List = &data.List;
    // The shell's status area follows the store through these services while the import runs.
    FShell.FollowStore(services);
    const std::unique_ptr<IReadProgress> progress = CreateReadProgress();
    try {
        return roamwise::ImportRoamwiseCE(data.Connection, services, TStoreOptions::Read(),
                                          fileName, progress.get());
    } catch (const ERoamwiseImport& e) {
        prompts().beep(platform::Beep::Error);
        prompts().error(e.Message());
        return std::nullopt;
    }
}

int TExchangeCommands::ExportRoamwiseFile(const QString& fileName,
                                          const std::vector<int>& diveIdx) {
    TDiveData& data = *DiveData();
    const QFileInfo info(fileName);
    // The extension becomes ".asd": "dir/log.b.txt" gives "dir/log.b.asd", because
    // completeBaseName keeps all but the last suffix.
    const QString target =
        info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".asd");
    std::vector<int> dives = diveIdx;
    // With no dives given, a current dive is added only when its index is above 0; otherwise the
    // exporter gets an empty list.
    if (dives.empty() && data.List.CurrentDiveIdx() > 0)
        dives.push_back(data.List.CurrentDiveIdx());

    // Settings come from the program options, the shell's title and the current length and
    // temperature units.
    roamwise::TExportSettings settings;
    const TProgramOptions& options = ProgramOptions();
    settings.UpdateExisting = options.CheckBoxUpdateEx;
    settings.SaveUnused = options.CheckBoxSaveUnused;
    settings.Title = FShell.ShellTitle();
    settings.LengthUnit = LengthUnit();
    settings.TemperatureUnit = TemperatureUnit();
    const std::unique_ptr<IReadProgress> progress = CreateReadProgress();
    int count = -1;
    int withoutProfile = 0;
    QStringList cutRemarks, leftMarkers;
    try {
        count = roamwise::ExportRoamwiseCE(data.Connection, target, dives, settings, progress.get(),
                                           &withoutProfile, &cutRemarks, &leftMarkers);
    } catch (const ERoamwiseImport& e) {
        // A refused export is reported here and returns -1; the summary message below is skipped.
        prompts().beep(platform::Beep::Error);
        prompts().error(e.Message());
        return -1;
    }
    prompts().beep(platform::Beep::Default);
    // The message is built from the count and the three outputs that the exporter filled.
    prompts().information(roamwise::ExportMessage(count, withoutProfile, cutRemarks, leftMarkers));
    return count;
}
