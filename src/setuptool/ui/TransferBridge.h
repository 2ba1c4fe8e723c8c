#pragma once
// Runs the setup tool's transfer engine on a worker thread while every call it makes to the main
// window and to the message boxes runs on the user-interface thread, one at a time, with the
// worker waiting for each. The window stays responsive between the calls.
//
// Threads: the bridges are called on the worker; they pass each call to the UI thread
// (Synchronize), which throws platform::thread::Cancelled once the worker is cancelled: the
// engine then ends its attempt as a failed one.

#include "platform/dialogs/Prompts.h"
#include "setuptool/transfer/TransferHost.h"

class TSyncHost : public TTransferHost {
public:
    explicit TSyncHost(TTransferHost& window) : window_(window) {}

    TSetupAction SetupAction() const override;
    void PrepareUpload(TDeviceInfo& info) override;
    std::vector<TFileHeader> DirectoryEntries() const override;
    std::vector<TFileHeader> SelectedEntries() const override;
    int DefaultIndex() const override;
    void SetProgressMax(int max) override;
    void StepProgress() override;
    void SetProgressPosition(int position) override;
    void SetLastPartSent(bool last) override;
    void TransferDone(bool write, const TDeviceInfo& info) override;
    void Finish(bool failed) override;
    void EndProgram() override;

private:
    TTransferHost& window_;
};

class TSyncPrompts : public platform::Prompts {
public:
    explicit TSyncPrompts(platform::Prompts& prompts) : prompts_(prompts) {}

    void beep(platform::Beep kind) override;
    void error(const QString& text) override;
    void warning(const QString& text) override;
    void information(const QString& text) override;
    platform::Answer yesNo(const QString& text) override;
    platform::Answer yesNoCancel(const QString& text) override;
    platform::Answer abortIgnore(const QString& text) override;
    platform::Answer okCancel(const QString& text) override;

private:
    platform::Prompts& prompts_;
};
