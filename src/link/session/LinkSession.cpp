/*
 * Wires the session's link monitor to its download. When the monitor starts a transfer-mode
 * client, the download gets the last recall notice number from the start-up switches and starts. A
 * stop request stops it, and when it ends the number is written back to the switches. Transfer and
 * Settings only set the client mode and open the link.
 */
#include "link/session/LinkSession.h"

#include "core/base/AppContext.h"
#include "platform/dialogs/Prompts.h"

TLinkSession::TLinkSession(const TLinkTiming& timing) : Monitor(timing), Download(Monitor) {
    connect(&Monitor, &TLinkMonitor::clientStart, this, [this](TClientMode mode) {
        if (mode != TClientMode::Transfer)
            return;
        // Copied in before Start so the download begins from the stored number; the ended handler
        // below writes the updated number back.
        Download.LastRecallNoticeNumber = AppContext().Switches.LastRecallNoticeNumber;
        Download.Start();
    });
    connect(&Monitor, &TLinkMonitor::clientStopRequested, &Download, &TDownload::Stop);
    connect(&Download, &TDownload::ended, this, [this] {
        AppContext().Switches.LastRecallNoticeNumber =
            std::int32_t(Download.LastRecallNoticeNumber);
    });
    // Messages wait for the user without holding the link up.
    auto warn = [](const QString& text) {
        prompts().beep(platform::Beep::Warning);
        prompts().warning(text);
    };
    connect(&Monitor, &TLinkMonitor::message, this, warn, Qt::QueuedConnection);
    connect(&Download, &TDownload::message, this, warn, Qt::QueuedConnection);
    connect(
        &Download, &TDownload::notice, this,
        [](const QString& text) {
            // Notices get the information beep, where messages get the warning beep, but both use
            // the same warning box.
            prompts().beep(platform::Beep::Information);
            prompts().warning(text);
        },
        Qt::QueuedConnection);
}

void TLinkSession::Transfer() {
    // Read on each open, so a changed switch applies from the next link.
    Monitor.NonBlocking = AppContext().Switches.NonBlockingIrDA;
    Monitor.ClientMode = TClientMode::Transfer;
    Monitor.OpenLink();
}

void TLinkSession::Settings() {
    Monitor.NonBlocking = AppContext().Switches.NonBlockingIrDA;
    Monitor.ClientMode = TClientMode::Settings;
    Monitor.OpenLink();
}
