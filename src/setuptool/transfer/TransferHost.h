#pragma once
// What an infrared action needs of the setup tool's main window: the action and its data, the
// progress bar, and where the results go. The window implements it; tests implement it too.
// Messages and questions go through platform::Prompts beside it.
//
// Threads: called on the thread that runs the action (see TIrDAThread).

#include "link/files/FileHeader.h"
#include "setuptool/transfer/DeviceInfo.h"

#include <vector>

class TTransferHost {
public:
    virtual ~TTransferHost() = default;

    // The setup action, read when an attempt starts.
    virtual TSetupAction SetupAction() const = 0;
    // Write actions, at every attempt: the picture's entry and bytes (Header, Picture) or the
    // language or firmware file (Upload). Nothing may change in the window's lists here: a
    // write's change is made once, in TransferDone.
    virtual void PrepareUpload(TDeviceInfo& info) = 0;
    // The directory held (its entries' types and indexes name the files of a read of all
    // pictures).
    virtual std::vector<TFileHeader> DirectoryEntries() const = 0;
    // The entries selected for a delete, in list order, with name, size and checksum.
    virtual std::vector<TFileHeader> SelectedEntries() const = 0;
    // The 1-based position of the entry marked active; 0 when none is.
    virtual int DefaultIndex() const = 0;

    virtual void SetProgressMax(int max) = 0;
    virtual void StepProgress() = 0;
    virtual void SetProgressPosition(int position) = 0;
    // Keeps the window responsive between frames and file reads.
    virtual void ProcessMessages() {}
    // Firmware write: whether the part just sent was the last.
    virtual void SetLastPartSent(bool last) = 0;

    // An attempt succeeded: its replies (read actions) and what it wrote.
    virtual void TransferDone(bool write, const TDeviceInfo& info) = 0;
    // The user action is over: failed after its retries, or done (also when the user declined or
    // an upload was refused).
    virtual void Finish(bool failed) = 0;
    // The program ends (a wrong device, or memory cleaned up).
    virtual void EndProgram() = 0;
};
