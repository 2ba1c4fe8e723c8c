/*
 * Runs one user action as a loop of TIrDAThread attempts, each built fresh with two flags: whether
 * an earlier attempt of this Run failed (passed on only for a delete) and whether an upload's last
 * frame has gone out in any attempt so far. Each attempt is published in running_ under lock_, so
 * Terminate on another thread can stop it. terminated_ keeps any later attempt from executing. How
 * an attempt ends decides whether the host gets EndProgram, Finish(false), another attempt, or
 * Finish(true) with one warning.
 */
#include "setuptool/transfer/TransferRunner.h"

#include "platform/dialogs/Prompts.h"

TTransferRunner::TTransferRunner(TTransferHost& host, platform::Prompts& prompts,
                                 TSetupTiming timing)
    : host_(host), prompts_(prompts), timing_(timing) {}

// The flag is set before the lock is taken. An attempt that is published afterwards sees the flag
// and is never executed. The lock keeps running_ from being cleared while Terminate is called on
// it.
void TTransferRunner::Terminate() {
    terminated_ = true;
    std::lock_guard guard(lock_);
    if (running_)
        running_->Terminate();
}

TAttemptEnd TTransferRunner::Run(const std::array<std::uint8_t, 4>& deviceAddress, bool write) {
    retryCount_ = 0;
    bool interrupted = false;
    bool uploadWentOut = false;
    for (;;) {
        TIrDAThread attempt(host_, prompts_, timing_, deviceAddress, write,
                            interrupted && host_.SetupAction() == saDelete, uploadWentOut);
        {
            std::lock_guard guard(lock_);
            running_ = &attempt;
        }
        // An attempt built after Terminate is not executed and counts as failed.
        const TAttemptEnd end = terminated_ ? TAttemptEnd::Failed : attempt.Execute();
        {
            std::lock_guard guard(lock_);
            running_ = nullptr;
        }
        lastStatus_ = attempt.StatusText;
        // This flag stays set once any attempt has sent the upload's last frame.
        uploadWentOut = uploadWentOut || attempt.LastFrameSent();
        switch (end) {
        case TAttemptEnd::ProgramEnds:
            host_.EndProgram();
            return end;
        case TAttemptEnd::Done:
        case TAttemptEnd::Refused:
            host_.Finish(false);
            return end;
        case TAttemptEnd::Failed:
            break;
        }
        // A terminated run returns without any Finish call to the host.
        if (terminated_)
            return end;
        interrupted = true;
        // With MaxRetries at 3, retryCount_ goes from 0 to 3, so the fourth failure in a row
        // reaches Finish(true).
        if (retryCount_ < MaxRetries) {
            ++retryCount_;
            continue;
        }
        host_.Finish(true);
        prompts_.beep(platform::Beep::Information);
        prompts_.warning(
            "No progress in infrared transfer - communication interrupted or not ready!");
        return end;
    }
}
