#pragma once
// One attempt of an infrared action of the setup tool: open a connection to the device the
// presence poll found, check that it is a Zenthra, run the action's command sequence, close, and
// hand the replies over. Retries are TTransferRunner's.
//
// Every wait is bounded: each exchange runs under a receive watchdog and a ready poll gives up
// after TSetupTiming::ReadyPollLimit polls; both end in the normal failure path (Failed).
//
// Threads: Execute runs on one thread, and every call to the host and the prompts comes from it;
// the window runs it where it may call them (its own thread, or a worker whose host and prompts
// pass the calls on). Terminate may come from any thread. Nothing throws out of Execute.

#include "setuptool/transfer/DeviceInfo.h"
#include "setuptool/transfer/SetupCommands.h"
#include "setuptool/transfer/SetupIrDA.h"
#include "setuptool/transfer/SetupTiming.h"
#include "setuptool/transfer/TransferFiles.h"
#include "setuptool/transfer/TransferHost.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {
class Prompts;
}
class TReceiveWatchdog;

inline constexpr std::uint8_t ZenthraDeviceType = 17;
inline constexpr int FrameDataBytes = 54;

enum class TAttemptEnd {
    Done,       // the sequence ran (or ended after a message: version already there, battery low)
    Failed,     // the link was lost, an answer was short or late, the device never got ready
    Refused,    // the upload's size fields do not fit its bytes; nothing was sent
    ProgramEnds // a device that is no Zenthra, or memory cleaned up
};

class TIrDAThread {
public:
    // `recheckDeletes`: an earlier attempt of this delete failed, so a fresh directory, set
    // against the window's list, first tells which of its deletes were done; only the rest go.
    // A picture or language write reads the device's directory first and sends only when it is
    // the window's list. `recheckUpload`: an earlier attempt sent the last frame, so the device
    // may hold the file already: the list and the file after it are then found stored.
    TIrDAThread(TTransferHost& host, platform::Prompts& prompts, const TSetupTiming& timing,
                const std::array<std::uint8_t, 4>& deviceAddress, bool write,
                bool recheckDeletes = false, bool recheckUpload = false);
    ~TIrDAThread();

    TAttemptEnd Execute();
    void Terminate();
    // The last frame of a picture or language went out in this attempt.
    bool LastFrameSent() const { return lastFrameSent_; }

    bool Failed = true;
    TDeviceInfo Info;
    std::array<std::uint8_t, 4> DeviceAddress{};
    bool Write = false;
    // The transport's last status line once Execute is over.
    std::string StatusText;

private:
    TAttemptEnd Attempt();
    bool LinkOk() const;
    bool Stopped() const;
    bool Exchange(TCommandDescriptor descriptor, const std::string& data, int answerSize);
    void Wait(int ms) const;
    void QueryStep(std::uint8_t& destination, TSetupCommand command);
    // QueryStep without the progress step; the answer byte goes to `destination` when given.
    void Query(TSetupCommand command, std::uint8_t* destination = nullptr);
    bool Request(const std::string& data, TSetupCommand command, int answerSize,
                 std::string& destination);
    void Send(const std::string& data, TSetupCommand command);
    // False when the link was lost before the last frame.
    bool SendBlocks(std::size_t n, std::size_t position, int pollInterval, const std::string& data);
    void ReadyPoll();
    // Reads the directory of `type` into Info.DirData, cut to the entries an index can name.
    bool RequestDirectory(std::uint8_t type);
    bool CheckDirectory(const std::string& answer);
    // The device's directory of the type of `entries` is the window's list of that type; when it
    // is not, the entries are named in the record and nothing may go by their indexes.
    bool DirectoryIsTheList(const std::vector<TFileHeader>& directory, std::uint8_t type,
                            const std::vector<TFileHeader>& entries);
    // Reads the device's directory of the file's type and sets it against the window's list,
    // which the device held before the upload (nothing goes out unless it does). What is not
    // the list, or the list and this upload `sent` before, withholds the write with a reason.
    std::optional<TUploadFound> LookForUpload(const TFileHeader& file, bool sent);
    // Before the first frame: the device holds the window's list, and after an attempt that sent
    // the last frame, not the upload too.
    bool UploadMayGo(const TFileHeader& file);

    void ReadTransfer();
    void WriteTransfer();
    void WriteLanguage();
    void WritePicture();
    void WriteFirmware();
    void Delete();
    void SetActive(std::uint8_t type);
    void Unsupported();

    TTransferHost& host_;
    platform::Prompts& prompts_;
    TSetupTiming timing_;
    bool recheckDeletes_;
    bool recheckUpload_;
    bool lastFrameSent_ = false;
    TSetupAction action_ = saIdle;
    bool programEnds_ = false;
    std::atomic<bool> terminated_{false};
    bool firmwareWritten_ = false; // its last part went out: a link lost after it fails nothing
    mutable std::mutex irdaLock_;  // guards the pointer for Terminate
    std::unique_ptr<TSetupIrDA> irda_;
    TReceiveWatchdog* watchdog_ = nullptr; // while a sequence runs
};
