/*
 * Forwards every TTransferHost and platform::Prompts call made on the worker thread to the wrapped
 * window or prompts object through Synchronize, and hands back whatever the UI-side call returns.
 * Each method is a single forward, and no state is kept apart from the wrapped reference.
 */
#include "setuptool/ui/TransferBridge.h"

#include "platform/thread/Synchronize.h"

using platform::thread::Synchronize;

TSetupAction TSyncHost::SetupAction() const {
    // The window's answer comes back by value from the UI thread; once the worker is cancelled,
    // Synchronize throws instead and nothing is returned.
    return Synchronize([this] { return window_.SetupAction(); });
}
void TSyncHost::PrepareUpload(TDeviceInfo& info) {
    // info is captured by reference, so the window fills the caller's TDeviceInfo in place; this
    // holds because the worker waits until the UI-side call has finished.
    Synchronize([&] { window_.PrepareUpload(info); });
}
std::vector<TFileHeader> TSyncHost::DirectoryEntries() const {
    return Synchronize([this] { return window_.DirectoryEntries(); });
}
std::vector<TFileHeader> TSyncHost::SelectedEntries() const {
    return Synchronize([this] { return window_.SelectedEntries(); });
}
int TSyncHost::DefaultIndex() const {
    return Synchronize([this] { return window_.DefaultIndex(); });
}
void TSyncHost::SetProgressMax(int max) {
    Synchronize([&] { window_.SetProgressMax(max); });
}
void TSyncHost::StepProgress() {
    Synchronize([&] { window_.StepProgress(); });
}
void TSyncHost::SetProgressPosition(int position) {
    Synchronize([&] { window_.SetProgressPosition(position); });
}
void TSyncHost::SetLastPartSent(bool last) {
    Synchronize([&] { window_.SetLastPartSent(last); });
}
void TSyncHost::TransferDone(bool write, const TDeviceInfo& info) {
    Synchronize([&] { window_.TransferDone(write, info); });
}
void TSyncHost::Finish(bool failed) {
    Synchronize([&] { window_.Finish(failed); });
}
void TSyncHost::EndProgram() {
    Synchronize([&] { window_.EndProgram(); });
}

void TSyncPrompts::beep(platform::Beep kind) {
    Synchronize([&] { prompts_.beep(kind); });
}
void TSyncPrompts::error(const QString& text) {
    Synchronize([&] { prompts_.error(text); });
}
void TSyncPrompts::warning(const QString& text) {
    Synchronize([&] { prompts_.warning(text); });
}
void TSyncPrompts::information(const QString& text) {
    Synchronize([&] { prompts_.information(text); });
}
platform::Answer TSyncPrompts::yesNo(const QString& text) {
    // The worker stays blocked while the question is open, so the engine receives the user's
    // answer as the return value.
    return Synchronize([&] { return prompts_.yesNo(text); });
}
platform::Answer TSyncPrompts::yesNoCancel(const QString& text) {
    return Synchronize([&] { return prompts_.yesNoCancel(text); });
}
platform::Answer TSyncPrompts::abortIgnore(const QString& text) {
    return Synchronize([&] { return prompts_.abortIgnore(text); });
}
platform::Answer TSyncPrompts::okCancel(const QString& text) {
    return Synchronize([&] { return prompts_.okCancel(text); });
}
