#pragma once
// The link's commands in the shell: Transfer on the tool bar ("ToolBar.Transfer") and Transfer
// Settings in the Dives menu ("Dives.Transfer"), both waiting while the link opens or closes,
// Transfer also for an open logbook; the dives a transfer downloads are stored into the open
// logbook. Needs the forms of CreateTransferForms. Thread: UI thread.

class TShell;
class TLinkSession;

void RegisterLinkCommands(TShell& shell, TLinkSession& link);
