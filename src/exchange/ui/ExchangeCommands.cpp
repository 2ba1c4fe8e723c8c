/*
 * Implements the Import and Export commands that RegisterExchangeCommands adds to the shell's
 * action registry; both work on the data module that DiveData() returns. Import opens the file
 * dialog and runs the importer chosen by the confirmed filter while the dive, buddy, condition,
 * gear and type views are disabled. It then reloads the dive list, puts it back on a dive and
 * shows the count. Export asks for a file until the name is acceptable, refusing the open logbook
 * and asking before a DL7 file is replaced; ExportFile then passes the selection to the chosen
 * format's writer. Both dialogs start in the open logbook's folder.
 */
#include "exchange/ui/ExchangeCommands.h"

#include "core/base/AppContext.h"
#include "core/base/CountTexts.h"
#include "core/data/DataModul.h"
#include "core/data/LogbookFileRules.h"
#include "core/data/ProfileText.h"
#include "core/shell/ui/ActionRegistry.h"
#include "core/shell/ui/Shell.h"
#include "core/store/PelagrinImport.h"
#include "core/store/StoreServices.h"
#include "exchange/excel/ExcelExport.h"
#include "platform/db/ControlsDisabled.h"
#include "platform/dialogs/FileDialogs.h"
#include "platform/dialogs/Prompts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>
#include <optional>

namespace {

// The dialogs start beside the open logbook of the data module's context.
platform::FileDialogOptions exchangeDialog(const QString& title, const QString& filter,
                                           const TDiveData& data) {
    // Every dialog defaults to the ".flb" extension, whatever its filter.
    platform::FileDialogOptions o;
    o.title = title;
    o.defaultExt = QStringLiteral(".flb");
    o.filter = filter;
    o.initialDir = LogbookFolder(data.Context.Switches.LogbookFileName);
    return o;
}

} // namespace

// Parented to the shell's window, so the window frees the commands; the event filter lets them see
// that window being shown.
TExchangeCommands::TExchangeCommands(TShell& shell) : QObject(shell.ShellWindow()), FShell(shell) {
    shell.ShellWindow()->installEventFilter(this);
}

TExchangeCommands& RegisterExchangeCommands(TShell& shell) {
    auto* commands = new TExchangeCommands(shell);
    // Captures the shell by reference, so it relies on the shell outliving the two actions.
    const auto logbookOpen = [&shell] { return DiveData() && shell.LogbookOpen(); };
    shell.Actions().Add({QStringLiteral("ImportAction"),
                         QStringLiteral("&Import..."),
                         shell.ButtonImage(28),
                         {},
                         {},
                         {QStringLiteral("Logbook.Exchange")},
                         logbookOpen,
                         [commands] { commands->ImportLogbookFile(); }});
    shell.Actions().Add({QStringLiteral("ExportAction"),
                         QStringLiteral("&Export..."),
                         shell.ButtonImage(27),
                         {},
                         {},
                         {QStringLiteral("Logbook.Exchange")},
                         logbookOpen,
                         [commands] { commands->ExportSelectedDives(); }});
    return *commands;
}

int TExchangeCommands::ImportLogbookFile(int format, const QString& fileName) {
    TDiveData& data = *DiveData();
    std::int32_t position = data.List.CurrentDiveIdx();
    // An index of 0 or below means no current dive, so after the import the list goes to its first
    // row instead of locating a dive.
    const bool wasEmpty = position <= 0;
    platform::FileDialogOptions o =
        exchangeDialog(QStringLiteral("Import"), ImportFilterText(), data);
    if (format > 0) {
        // An index below 1 from ImportFilterIndexOf becomes 1, the first filter. Without a format,
        // the dialog opens with its defaults.
        o.filterIndex = std::max(1, ImportFilterIndexOf(TImportFormat(format)));
        o.fileName = fileName;
    }
    const std::optional<platform::FileChoice> chosen = fileDialogs().openFileOfType(o);
    if (!chosen)
        return -1;
    // The importer follows the filter the user confirmed, which may differ from the preset format.
    const TImportFormat confirmed = ImportFormatOf(chosen->filterIndex);
    std::optional<int> count = 0;
    {
        platform::db::ControlsDisabled list(data.tblDive), buddies(data.tblBuddyQuery),
            conditions(data.tblConditionQuery), gear(data.tblGearQuery), types(data.tblTypeQuery);
        // Pending events are handled before the import blocks, so the disabled views and the
        // closed dialog are drawn first.
        QCoreApplication::processEvents();
        if (confirmed == TImportFormat::RoamwiseCE) {
            count = StoreRoamwiseFile(chosen->path);
            position = data.List.CurrentDiveIdx();
        } else if (confirmed == TImportFormat::RoamwisePalm) {
            count = StorePalmFile(chosen->path);
            position = data.List.CurrentDiveIdx();
        } else if (IsPelagrinLogbookFile(chosen->path)) {
            data.PrepareTemplateValues(ReadTemplateChoice());
            count = ImportPelagrinLogbook(data, chosen->path);
            position = data.List.CurrentDiveIdx();
        } else {
            std::int32_t lastIdx = -1;
            const int added = data.ImportLogbook(chosen->path, &lastIdx);
            // A failure was shown already.
            count = added < 0 ? std::nullopt : std::optional<int>(added);
            // The list moves to the last imported dive only when dives were added and that index
            // is above 0; otherwise it returns to the dive that was current before.
            if (added > 0 && lastIdx > 0)
                position = lastIdx;
        }
        // A failed import has changed nothing and told why; reading the lists again could only
        // fail the same way (another program holding the logbook) and lose them.
        if (count) {
            // Reloading loses the list's place, so it is set again: the first row when the logbook
            // had no current dive, else the chosen position.
            data.List.ReloadAll();
            if (wasEmpty)
                data.tblDive.first();
            else
                data.List.LocateDive(position);
        }
    }
    // The import may have changed the dive the window shows (a known dive updated) while the
    // list stays on it: the window reads it again.
    if (count)
        data.List.srcDive1DataChange();
    // The logbook view refreshes even after a failed or refused import.
    FShell.RefreshLogbookView();
    ShowImportResult(count);
    // The confirmed format is returned even when the import failed; -1 comes only from a cancelled
    // dialog.
    return int(confirmed);
}

// No count means the refusal was already shown, and -1 reports that nothing was imported. Anything
// from 0 up goes through CountText, so 0 still gives a count message.
void ShowImportResult(std::optional<int> count) {
    if (!count)
        return;
    prompts().beep(platform::Beep::Warning);
    prompts().information(*count < 0 ? QStringLiteral("Nothing was imported.")
                                     : CountText(*count, "new dive", "new dives") +
                                           QStringLiteral(" inserted."));
}

void TExchangeCommands::ExportSelectedDives() {
    TDiveData& data = *DiveData();
    // The selection is taken before the dialog opens and released by EndCommandSelection on every
    // way out of the loop, cancel included.
    const TDiveSelection selection = FShell.CommandSelection();
    {
        platform::db::ControlsDisabled list(data.tblDive);
        const platform::FileDialogOptions o =
            exchangeDialog(QStringLiteral("Export"), ExportFilterText(), data);
        // A DL7 file that exists is replaced only when the user agrees; No asks for another name.
        while (const std::optional<platform::FileChoice> chosen = fileDialogs().saveFileOfType(o)) {
            QCoreApplication::processEvents();
            // A name typed without an extension takes its type's: text never lands in ".flb".
            const QString name = platform::WithTypeExtension(chosen->path, o, chosen->filterIndex);
            const TExportFormat format = ExportFormatOf(chosen->filterIndex);
            // Whatever the format, writing it into the open logbook would destroy the logbook.
            if (IsSameFile(ExportTargetName(name, format), data.Context.Switches.LogbookFileName)) {
                prompts().beep(platform::Beep::Error);
                prompts().error(OpenLogbookRefusedText(ExportTargetName(name, format)));
                continue;
            }
            if ((format == TExportFormat::DL7Level3 || format == TExportFormat::DL7Level1) &&
                QFileInfo::exists(name)) {
                prompts().beep(platform::Beep::Question);
                const platform::Answer answer = prompts().yesNoCancel(ReplaceFileQuestion(name));
                if (answer == platform::Answer::No)
                    continue;
                // Any answer other than Yes or No ends the loop without writing.
                if (answer != platform::Answer::Yes)
                    break;
            }
            // The first accepted name is written once, and the loop ends.
            ExportFile(name, format, selection);
            break;
        }
    }
    FShell.EndCommandSelection();
}

void TExchangeCommands::ExportFile(const QString& fileName, TExportFormat format,
                                   const TDiveSelection& selection) {
    TDiveData& data = *DiveData();
    // Roamwise CE and Excel receive ExportTargetName's name; the profile text, DL7 and logbook
    // writers receive the chosen name as it is.
    switch (format) {
    case TExportFormat::RoamwiseCE: {
        std::vector<int> dives;
        // The selection's dive indices are copied into the int vector that the Roamwise and DL7
        // exports take.
        for (const std::int32_t idx : data.List.SelectedDives(selection))
            dives.push_back(idx);
        ExportRoamwiseFile(ExportTargetName(fileName, format), dives);
        return;
    }
    case TExportFormat::Excel:
        // The workbook writer is built in, so no spreadsheet program has to be installed.
        RunExcelExport(ExportTargetName(fileName, format), selection);
        return;
    case TExportFormat::ProfileText: {
        // ShownProfile may be null here; the reported count is whatever WriteShownProfileText
        // returns.
        const int count = WriteShownProfileText(data.tblDive, fileName, ShownProfile);
        prompts().beep(platform::Beep::Default);
        prompts().information(DivesExportedText(count));
        return;
    }
    case TExportFormat::DL7Level3:
    case TExportFormat::DL7Level1: {
        std::vector<int> dives;
        for (const std::int32_t idx : data.List.SelectedDives(selection))
            dives.push_back(idx);
        ExportDl7File(fileName, format == TExportFormat::DL7Level3, dives);
        return;
    }
    case TExportFormat::Logbook:
    case TExportFormat::All: {
        prompts().beep(platform::Beep::Default);
        // The beep comes before the export, and a negative count shows no message here.
        const int count = data.ExportDivesToLogbook(fileName, &selection);
        if (count >= 0)
            prompts().information(DivesExportedText(count));
        return;
    }
    }
}
