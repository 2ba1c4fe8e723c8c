#pragma once
// The Import and Export commands of the Logbook menu: one file dialog each chooses the file and
// the format, and the reader or writer of that format does the work (exchange/rules). The
// Roamwise CE archives and Palm logbooks go through the progress window, the store followed in the
// status area. After a Palm synchronisation has left a file, the Import command opens by itself
// once the main window shows. Every command runs behind the command boundary of the shell's
// registry. Thread: UI thread.

#include "core/store/DiveCommands.h"
#include "exchange/rules/ExchangeRules.h"

#include <QObject>
#include <optional>
#include <vector>

class TShell;
class TShownProfile;

class TExchangeCommands : public QObject {
public:
    explicit TExchangeCommands(TShell& shell);

    // The Import command: the import dialog (preset to `format`, a TImportFormat, and `fileName`
    // when a format is given) and the import of the chosen file by the format it was confirmed
    // under; then the dive list reloads and the count is shown. Returns the confirmed format, -1
    // when the dialog was cancelled.
    int ImportLogbookFile(int format = -1, const QString& fileName = {});
    // The Export command: the selected dives (none: the current one) go to the file chosen in the
    // export dialog, written in the format it was confirmed under.
    void ExportSelectedDives();
    // Imports a Roamwise CE archive into the open logbook and reports the number of new dives,
    // or that nothing was imported after the user refused a changed computer; a damaged archive
    // is reported and adds nothing. Returns that number, -1 when the user refused a changed
    // computer or the archive was refused.
    int ImportRoamwiseFile(const QString& fileName);
    // Exports dives (by Idx; none given: the current dive) into a Roamwise CE archive, the name
    // taking the extension ".asd", and reports the number written (-1: refused, reported).
    int ExportRoamwiseFile(const QString& fileName, const std::vector<int>& diveIdx = {});
    // Exports dives (by Idx; none given: the current dive) into a DAN DL7 file of level 3 or 1
    // and shows the result; returns the number of dives written.
    int ExportDl7File(const QString& fileName, bool level3, const std::vector<int>& diveIdx = {});

    // When the program options ask for it and a Palm synchronisation has left a file, the Import
    // command runs for that file half a second from now (the main window's first showing calls
    // it).
    void StartAutomaticPalmImport();
    // The Import command preset to the synchronisation's file; a file imported as a Palm logbook
    // is marked as imported. Returns the confirmed format, -1 when the dialog was cancelled.
    int AutomaticPalmImport();

    // The profile the dive window shows: "Profile as text" writes it (none: nothing written).
    const TShownProfile* ShownProfile = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Store a file's dives: the count, -1 when the user refused a changed computer; nothing when
    // the file was refused, which is shown.
    std::optional<int> StoreRoamwiseFile(const QString& fileName);
    std::optional<int> StorePalmFile(const QString& fileName);
    void ExportFile(const QString& fileName, TExportFormat format, const TDiveSelection& selection);

    TShell& FShell;
    bool FShown = false;
};

// The one message after an import: the count of new dives, or that nothing was imported after
// a changed computer was refused (`count` -1); none after a refused file (no count), whose
// refusal was the message.
void ShowImportResult(std::optional<int> count);

// Adds Import and Export to the Logbook menu's "Logbook.Exchange" place, enabled while a
// logbook is open. The commands belong to the shell's window.
TExchangeCommands& RegisterExchangeCommands(TShell& shell);
