#pragma once
// Creates the link's global forms into a context, where the start-up order places them: the
// link with its download and the transfer windows after the program options, the link monitor
// after the picture viewer. The program block and the tests that need the link use these.

class QWidget;
class TAppContext;

// The link and its download, then TransferSettingsDialog and TransferDialog.
void CreateTransferForms(TAppContext& context, QWidget* mainForm);
// IrDAMonitorDialog; needs CreateTransferForms first.
void CreateLinkMonitorForm(TAppContext& context, QWidget* mainForm);
// DiveComputerSettings, the last of the global forms; needs CreateTransferForms first.
void CreateDCSettingsForm(TAppContext& context, QWidget* mainForm);
