/*
 * Creates the link session and its windows and hands each to the context through Own.
 * CreateTransferForms must run first: the monitor and settings windows take the session's Monitor
 * from context.LinkSession, which only it fills.
 */
#include "link/ui/LinkForms.h"

#include "core/base/AppContext.h"
#include "link/session/LinkSession.h"
#include "link/ui/DCSettingsWindow.h"
#include "link/ui/LinkMonitorWindow.h"
#include "link/ui/TransferSettingsDialog.h"
#include "link/ui/TransferWindow.h"

// The windows are children of the main window, and their slots free them before it.
void CreateTransferForms(TAppContext& context, QWidget* mainForm) {
    // The session's Download and Monitor feed the transfer dialog created next.
    TLinkSession* link = Own(context.LinkSession, std::make_unique<TLinkSession>());
    Own(context, std::make_unique<TTransferSettingsDialog>(mainForm));
    Own(context, std::make_unique<TTransferDialog>(link->Download, link->Monitor, mainForm));
}

void CreateLinkMonitorForm(TAppContext& context, QWidget* mainForm) {
    Own(context, std::make_unique<TIrDAMonitorDialog>(context.LinkSession->Monitor, mainForm));
}

void CreateDCSettingsForm(TAppContext& context, QWidget* mainForm) {
    Own(context, std::make_unique<TDiveComputerSettings>(context.LinkSession->Monitor, mainForm));
}
