/*
 * Wires the link session into the shell. A shared busy flag, set from the monitor's
 * deviceActionsBusy signal, gates the settings and transfer actions while the link opens or
 * closes. Before a download the logbook seeds the first request word and the held-record totals;
 * downloaded dives are stored through the shell inside a Transfer command, and NewDiveCount asks
 * the shell how many are new. The lambdas hold the shell and the link by reference, so both must
 * outlive these connections.
 */
#include "link/ui/LinkCommands.h"

#include "core/data/DataModul.h"
#include "core/shell/ui/ActionRegistry.h"
#include "core/shell/ui/RunCommand.h"
#include "core/shell/ui/Shell.h"
#include "link/session/LinkSession.h"
#include "link/ui/TransferSettingsDialog.h"
#include "platform/time/DateTime.h"

#include <QAction>
#include <memory>

namespace {

// Copies just the clock, model code, variant and serial number from the download's ident into the
// logbook's ident type.
TDCIdent IdentOf(const TDownloadedDives& dives) {
    TDCIdent ident;
    ident.DeviceClock = dives.Ident.DeviceClock;
    ident.ModelCode = dives.Ident.ModelCode;
    ident.ModelVariant = dives.Ident.ModelVariant;
    ident.SerialNumber = dives.Ident.SerialNumber;
    return ident;
}

} // namespace

void RegisterLinkCommands(TShell& shell, TLinkSession& link) {
    TActionRegistry& actions = shell.Actions();
    // Whether the link is opening or closing; lives as long as the actions that read it.
    auto busy = std::make_shared<bool>(false);
    QObject::connect(&link.Monitor, &TLinkMonitor::deviceActionsBusy, &actions,
                     [&actions, busy](bool b) {
                         *busy = b;
                         // Re-evaluates the actions' enabled tests now that the flag they read has
                         // changed.
                         actions.UpdateEnabled();
                     });
    // The computer's model and serial number as its dives are stored.
    QObject::connect(
        &link.Download, &TDownload::requestWordNeeded, &actions,
        [&link](const TDownloadIdent& ident) {
            // Without logbook data, or when every dive is to be fetched, the request word and held
            // totals are left untouched.
            if (!DiveData() || TransferSettingsDialog()->AllDives())
                return;
            TLogbookTables& tables = DiveData()->Tables;
            // The last stored dive's time counter for this serial, model and variant, narrowed to
            // 32 bits, becomes the first request word.
            const std::uint32_t last = std::uint32_t(tables.LastDiveTimeCounter(
                ident.SerialNumber, ident.ModelCode, ident.ModelVariant));
            // The logbook's held records for that computer and counter give the count and sample
            // bytes passed on as Download.Held.
            const TLogbookTables::THeldRecords held = tables.HeldDiveRecords(
                ident.SerialNumber, ident.ModelCode, ident.ModelVariant, last);
            link.Download.FirstRequestWord = last;
            link.Download.Held = {std::uint64_t(held.Count), std::uint64_t(held.SampleBytes)};
        });
    QObject::connect(
        &link.Download, &TDownload::divesReady, &actions, [&shell](const TDownloadedDives& dives) {
            // Storing runs as the named Transfer command, with the dives' day taken from the PC
            // time of the download.
            RunCommand(QStringLiteral("Transfer"), [&] {
                shell.StoreDownloadedDives(dives.Image, IdentOf(dives), DayOfDateTime(dives.PCTime),
                                           {}, dives.Version, -1, true, true);
            });
        });
    link.Download.NewDiveCount = [&shell](const TDownloadedDives& dives) -> std::uint64_t {
        // With no logbook open, no dive counts as new.
        return shell.LogbookOpen() ? shell.NewDiveCount(dives.Image, IdentOf(dives), dives.Version)
                                   : 0;
    };
    // The shell goes with its actions; the download may stay.
    QObject::connect(&actions, &QObject::destroyed, &link.Download,
                     [&link] { link.Download.NewDiveCount = nullptr; });
    // The main window's own "Dive Computer Settings" action opens the link for the settings.
    if (auto* settings =
            shell.ShellWindow()->findChild<QAction*>(QStringLiteral("DCSettingsAction")))
        actions.Bind(
            settings, [&link] { link.Settings(); }, [busy] { return !*busy; });
    actions.Add({QStringLiteral("TransferSettingsAction"),
                 QStringLiteral("&Transfer..."),
                 shell.ButtonImage(4),
                 {},
                 {},
                 {QStringLiteral("Dives.Transfer")},
                 [busy] { return !*busy; },
                 [&link] {
                     // The transfer starts only when the settings dialog is accepted; cancelling
                     // does nothing.
                     if (TransferSettingsDialog()->exec() == QDialog::Accepted)
                         link.Transfer();
                 }});
    actions.Add({QStringLiteral("TransferAction"),
                 QStringLiteral("Transfer"),
                 shell.ButtonImage(4),
                 QStringLiteral("Transfer Dives"),
                 {},
                 {QStringLiteral("ToolBar.Transfer")},
                 [busy, &shell] { return !*busy && shell.LogbookOpen(); },
                 [&link] { link.Transfer(); }});
}
