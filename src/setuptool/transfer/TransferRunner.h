#pragma once
// One user action of the setup tool: attempts of it until one succeeds, or the fourth in a row
// fails, which the user hears of once ("No progress in infrared transfer ..."). A delete that
// failed is never repeated blindly: the next attempt first reads which of its deletes were done.
// Nor is an upload whose last frame went out: the next attempt looks for the file first.
//
// Threads: Run on one thread (see TIrDAThread); Terminate from any thread.

#include "setuptool/transfer/IrDAThread.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

class TTransferRunner {
public:
    static constexpr int MaxRetries = 3;

    TTransferRunner(TTransferHost& host, platform::Prompts& prompts, TSetupTiming timing);

    // Runs the host's setup action against the device at `deviceAddress`; ends with the host's
    // Finish (or EndProgram). The end of the last attempt.
    TAttemptEnd Run(const std::array<std::uint8_t, 4>& deviceAddress, bool write);
    // Ends the running attempt and starts no other.
    void Terminate();

    // Failed attempts before the last one of the latest Run.
    int RetryCount() const { return retryCount_; }
    // The transport's status line after the last attempt.
    const std::string& LastStatus() const { return lastStatus_; }

private:
    TTransferHost& host_;
    platform::Prompts& prompts_;
    TSetupTiming timing_;
    int retryCount_ = 0;
    std::string lastStatus_;
    std::atomic<bool> terminated_{false};
    std::mutex lock_;
    TIrDAThread* running_ = nullptr;
};
