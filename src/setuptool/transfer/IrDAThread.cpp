#include "setuptool/transfer/IrDAThread.h"

#include "platform/dialogs/Prompts.h"
#include "setuptool/transfer/ReceiveWatchdog.h"
#include "setuptool/transfer/TransferFiles.h"

#include <algorithm>
#include <climits>
#include <exception>
#include <set>

namespace {

std::string Bytes3(std::int32_t v) {
    return LittleEndianBytes(std::uint32_t(v), 3);
}

std::int32_t IdOf(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
    return std::int32_t(a | b << 8 | c << 16);
}

std::size_t SizeAt(const std::string& bytes, std::size_t at) {
    return std::size_t(std::max<std::int32_t>(std::int32_t(LittleEndian(bytes, at, 4)), 0));
}

// The data frames SendBlocks makes of n bytes: full frames while more than one frame's worth is
// left, then one last frame (also for none).
std::size_t FramesOf(std::size_t n) {
    return n <= std::size_t(FrameDataBytes) ? 1 : (n - 1) / FrameDataBytes + 1;
}

} // namespace

TIrDAThread::TIrDAThread(TTransferHost& host, platform::Prompts& prompts,
                         const TSetupTiming& timing,
                         const std::array<std::uint8_t, 4>& deviceAddress, bool write,
                         bool recheckDeletes, bool recheckUpload)
    : DeviceAddress(deviceAddress), Write(write), host_(host), prompts_(prompts), timing_(timing),
      recheckDeletes_(recheckDeletes), recheckUpload_(recheckUpload) {}

TIrDAThread::~TIrDAThread() = default;

void TIrDAThread::Terminate() {
    terminated_ = true;
    std::lock_guard guard(irdaLock_);
    if (irda_)
        irda_->Shutdown();
}

bool TIrDAThread::LinkOk() const {
    return irda_ && irda_->LinkOK;
}

bool TIrDAThread::Stopped() const {
    return !LinkOk() || terminated_;
}

void TIrDAThread::Wait(int ms) const {
    timing_.Link.Clock->Sleep(ms);
}

TAttemptEnd TIrDAThread::Execute() {
    try {
        return Attempt();
    } catch (const std::exception& e) {
        StatusText = std::string("Stopped: ") + e.what();
    } catch (...) {
        StatusText = "Stopped";
    }
    // Whatever threw (the host included) ends the attempt as a failed one.
    watchdog_ = nullptr;
    std::lock_guard guard(irdaLock_);
    if (irda_) {
        irda_->CloseClient();
        irda_.reset();
    }
    Failed = true;
    return programEnds_ ? TAttemptEnd::ProgramEnds : TAttemptEnd::Failed;
}

TAttemptEnd TIrDAThread::Attempt() {
    Failed = true;
    Info = TDeviceInfo{};
    action_ = host_.SetupAction();
    if (Write) {
        host_.PrepareUpload(Info);
        auto refusal = CheckUpload(action_, Info);
        if (!refusal)
            refusal = FullDirectoryText(action_, host_.DirectoryEntries());
        if (refusal) {
            prompts_.beep(platform::Beep::Error);
            prompts_.error(QString::fromStdString(*refusal));
            Failed = false;
            return TAttemptEnd::Refused;
        }
    }
    {
        std::lock_guard guard(irdaLock_);
        irda_ = std::make_unique<TSetupIrDA>();
        irda_->Timing = timing_.Link;
        irda_->LinkOK = true;
    }
    {
        TReceiveWatchdog watchdog([this] {
            std::lock_guard guard(irdaLock_);
            if (irda_)
                irda_->Shutdown();
        });
        irda_->CreateDataSocket(DeviceAddress);
        if (irda_->LinkOK) {
            irda_->SetNoLinger();
            irda_->Connect(false);
            if (irda_->LinkOK && !terminated_) {
                watchdog_ = &watchdog; // armed around each exchange
                Write ? WriteTransfer() : ReadTransfer();
                watchdog_ = nullptr;
            }
            irda_->CloseClient();
        }
    }
    // A device gone after a firmware's last part does not fail the attempt: a retry would write
    // the whole file again unasked. The host tells the user the write was not confirmed.
    const bool linkHeld = LinkOk() || firmwareWritten_;
    if (!programEnds_ && linkHeld && !terminated_)
        host_.TransferDone(Write, Info);
    Failed = !linkHeld || terminated_;
    StatusText = irda_->StatusText();
    {
        std::lock_guard guard(irdaLock_);
        irda_.reset();
    }
    if (programEnds_)
        return TAttemptEnd::ProgramEnds;
    return Failed ? TAttemptEnd::Failed : TAttemptEnd::Done;
}

bool TIrDAThread::Exchange(TCommandDescriptor descriptor, const std::string& data, int answerSize) {
    descriptor.Data += data; // after the sub-command byte of an extended row
    if (watchdog_)
        watchdog_->Arm(timing_.WatchdogMs);
    const bool ok = descriptor.AnswerMode == 1 ? irda_->ExecCommand(descriptor, answerSize)
                                               : irda_->ExecCommand(descriptor);
    if (watchdog_) {
        watchdog_->Disarm();
        if (watchdog_->Fired() && irda_->LinkOK)
            irda_->Fail("No answer within " + std::to_string(timing_.WatchdogMs) + " ms");
    }
    return ok && irda_->LinkOK;
}

void TIrDAThread::QueryStep(std::uint8_t& destination, TSetupCommand command) {
    if (Stopped())
        return;
    host_.StepProgress();
    Query(command, &destination);
}

void TIrDAThread::Query(TSetupCommand command, std::uint8_t* destination) {
    if (Stopped())
        return;
    Wait(timing_.BeforeCommandMs);
    if (Exchange(SetupCommand(command), {}, 1) && destination)
        *destination = std::uint8_t(irda_->Answer[0]);
}

bool TIrDAThread::Request(const std::string& data, TSetupCommand command, int answerSize,
                          std::string& destination) {
    if (Stopped())
        return false;
    host_.StepProgress();
    Wait(timing_.BeforeCommandMs);
    const TCommandDescriptor& row = SetupCommand(command);
    const bool ok = Exchange(row, data, answerSize);
    if (ok)
        destination =
            row.AnswerMode == 2 ? irda_->Answer : irda_->Answer.substr(0, std::size_t(answerSize));
    Wait(timing_.AfterCommandMs);
    return ok;
}

void TIrDAThread::Send(const std::string& data, TSetupCommand command) {
    if (Stopped())
        return;
    host_.StepProgress();
    Wait(timing_.BeforeCommandMs);
    Exchange(SetupCommand(command), data, 0);
    if (action_ != saWriteFirmware)
        Wait(timing_.AfterCommandMs);
}

bool TIrDAThread::SendBlocks(std::size_t n, std::size_t position, int pollInterval,
                             const std::string& data) {
    int frames = 0;
    while (n > std::size_t(FrameDataBytes) && LinkOk()) {
        Send('\x01' + data.substr(position, FrameDataBytes), scDataFrame);
        if (frames < pollInterval) {
            ++frames;
        } else {
            Query(scDeviceType);
            frames = 0;
        }
        position += FrameDataBytes;
        n -= FrameDataBytes;
        host_.ProcessMessages();
    }
    if (!LinkOk())
        return false;
    Send('\x02' + data.substr(position, n), scDataFrame);
    return true;
}

void TIrDAThread::ReadyPoll() {
    Info.DeviceType = 0;
    for (int polls = 0; !Stopped() && Info.DeviceType != ZenthraDeviceType; ++polls) {
        if (polls == timing_.ReadyPollLimit) {
            irda_->Fail("Not ready after " + std::to_string(polls) + " polls");
            return;
        }
        // The firmware's bar counts its frames only: the device's busy time is no progress.
        if (action_ == saWriteFirmware)
            Query(scDeviceType, &Info.DeviceType);
        else
            QueryStep(Info.DeviceType, scDeviceType);
    }
}

bool TIrDAThread::RequestDirectory(std::uint8_t type) {
    Info.DirId = IdOf(0xFF, type, 0xFF);
    if (!Request(Bytes3(Info.DirId), scDirectory, 0, Info.DirData))
        return false;
    // An index is one byte: what the device lists beyond the last one it names is left out, so
    // that a directory grown past it by another writer can still be read and acted on.
    Info.DirData = IndexedPart(Info.DirData, Info.UnnamedEntries);
    return true;
}

bool TIrDAThread::DirectoryIsTheList(const std::vector<TFileHeader>& directory, std::uint8_t type,
                                     const std::vector<TFileHeader>& entries) {
    std::vector<TFileHeader> listed;
    for (const TFileHeader& e : host_.DirectoryEntries())
        if (e.FileType == type)
            listed.push_back(e);
    if (SameDirectory(listed, directory))
        return true;
    for (const TFileHeader& e : entries)
        Info.NotListed.push_back(e.NameText());
    Info.DirectoryChanged = true;
    return false;
}

bool TIrDAThread::CheckDirectory(const std::string& answer) {
    std::string error;
    if (!LinkOk() || ReadDirectoryEntries(answer, error))
        return LinkOk();
    irda_->Fail("Directory refused: " + error);
    return false;
}

std::optional<TUploadFound> TIrDAThread::LookForUpload(const TFileHeader& file, bool sent) {
    if (!RequestDirectory(file.FileType))
        return std::nullopt;
    std::string error;
    const auto directory = ReadDirectoryEntries(Info.DirData, error);
    if (!directory) {
        irda_->Fail("Directory refused: " + error);
        return std::nullopt;
    }
    std::vector<TFileHeader> before;
    for (const TFileHeader& e : host_.DirectoryEntries())
        if (e.FileType == file.FileType)
            before.push_back(e);
    const TUploadFound found = FindUpload(file, before, *directory);
    // Before anything went out, a file of this name beyond the list is another writer's.
    if (found == TUploadFound::Other || (found == TUploadFound::Stored && !sent)) {
        const auto full = FullDirectoryText(action_, *directory, Info.UnnamedEntries);
        Info.UploadWithheld = full && !sent ? *full : UploadWithheldText(file.NameText(), sent);
    }
    return found;
}

bool TIrDAThread::UploadMayGo(const TFileHeader& file) {
    return LookForUpload(file, recheckUpload_) == TUploadFound::NotStored && !Stopped();
}

void TIrDAThread::ReadTransfer() {
    if (terminated_)
        return;
    host_.SetProgressMax(1);
    QueryStep(Info.DeviceType, scDeviceType);
    if (!LinkOk())
        return;
    if (Info.DeviceType != ZenthraDeviceType) {
        prompts_.beep(platform::Beep::Error);
        prompts_.error("Wrong dive computer connected - this tool supports Zenthra only!");
        irda_->Fail("Wrong device type " + std::to_string(Info.DeviceType));
        programEnds_ = true;
        return;
    }
    std::string answer;
    switch (action_) {
    case saReadLangDir:
        if (Request(std::string(1, char(FileTypeLanguage)), scFileInfo, 4, answer))
            Info.InfoReply = std::int32_t(LittleEndian(answer, 0, 4));
        if (RequestDirectory(FileTypeLanguage))
            CheckDirectory(Info.DirData);
        break;
    case saReadPicDir:
        if (RequestDirectory(FileTypePicture))
            CheckDirectory(Info.DirData);
        break;
    case saReadAllPics: {
        const std::vector<TFileHeader> entries = host_.DirectoryEntries();
        host_.SetProgressMax(int(entries.size()) + 2);
        if (Request(std::string(1, char(FileTypePicture)), scFileInfo, 4, answer))
            Info.InfoReply = std::int32_t(LittleEndian(answer, 0, 4));
        for (const TFileHeader& entry : entries) {
            if (Stopped())
                break;
            Info.FileId = IdOf(0xFF, entry.FileType, entry.Index);
            if (!Request(Bytes3(Info.FileId), scReadFile, 0, Info.FileData))
                break;
            // Another writer may have changed the directory since it was read: a file that is
            // not the entry's own is shown under no name, and the lists are read again.
            if (!IsStoredFileOf(entry, Info.FileData)) {
                Info.NotListed.push_back(entry.NameText());
                Info.DirectoryChanged = true;
                break;
            }
            Info.Files.push_back(Info.FileData);
            host_.ProcessMessages();
        }
        break;
    }
    case saIdle:
        break;
    default:
        Unsupported();
        break;
    }
}

void TIrDAThread::Unsupported() {
    prompts_.beep(platform::Beep::Information);
    prompts_.error("Unsupported infrared action!");
}

void TIrDAThread::WriteTransfer() {
    if (terminated_)
        return;
    host_.SetProgressMax(1);
    QueryStep(Info.DeviceType, scDeviceType);
    if (!LinkOk())
        return;
    if (Info.DeviceType != ZenthraDeviceType) {
        prompts_.beep(platform::Beep::Error);
        prompts_.error("Wrong dive computer connected - this tool supports Zenthra only!");
        irda_->Fail("Wrong device type " + std::to_string(Info.DeviceType));
        programEnds_ = true;
        return;
    }
    switch (action_) {
    case saWriteLang:
        WriteLanguage();
        break;
    case saWritePic:
        WritePicture();
        break;
    case saWriteFirmware:
        WriteFirmware();
        break;
    case saDelete:
        Delete();
        break;
    case saCleanUp:
        Info.FileId = 0;
        Send(LittleEndianBytes(std::uint32_t(Info.FileId), 4), scCleanUp);
        ReadyPoll();
        programEnds_ = LinkOk() && !terminated_; // a failed clean-up is retried and reported
        break;
    case saSetStartPic:
    case saSetLanguage:
        SetActive(action_ == saSetStartPic ? FileTypePicture : FileTypeLanguage);
        break;
    case saReadLangDir:
    case saReadPicDir:
    case saIdle:
        break;
    default:
        Unsupported();
        break;
    }
}

void TIrDAThread::WriteLanguage() {
    std::string answer;
    if (Request(std::string(1, char(FileTypeLanguage)), scFileInfo, 4, answer))
        Info.InfoReply = std::int32_t(LittleEndian(answer, 0, 4));
    const std::size_t size = SizeAt(Info.Upload, 0);
    host_.SetProgressMax(int(size / FrameDataBytes) + 5);
    Info.Upload[5] = char(0xFF); // a user file from now on
    TFileHeader file;
    file.ReadEntry(Info.Upload);
    if (!UploadMayGo(file))
        return;
    Send('\x00' + Info.Upload.substr(0, FileEntrySize), scDataFrame);
    lastFrameSent_ = SendBlocks(size - FileEntrySize, FileEntrySize, 20, Info.Upload);
    ReadyPoll();
}

void TIrDAThread::WritePicture() {
    std::string answer;
    if (Request(std::string(1, char(FileTypePicture)), scFileInfo, 4, answer))
        Info.InfoReply = std::int32_t(LittleEndian(answer, 0, 4));
    const std::size_t size = SizeAt(Info.Header, 0);
    host_.SetProgressMax(int(size / FrameDataBytes) + 4);
    TFileHeader file;
    file.ReadEntry(Info.Header);
    if (!UploadMayGo(file))
        return;
    Info.Header = '\x00' + Info.Header;
    Send(Info.Header, scDataFrame);
    lastFrameSent_ = SendBlocks(size - FileEntrySize, 0, 20, Info.Picture);
    // The device answers no frame: only its directory tells that it stored the picture. A
    // picture it does not list fails the attempt, and the retry looks for it before sending.
    if (lastFrameSent_ && !Stopped() && LookForUpload(file, true) == TUploadFound::NotStored &&
        LinkOk())
        irda_->Fail("The picture just written is not listed");
}

void TIrDAThread::WriteFirmware() {
    Info.DirId = IdOf(0xFF, FileTypeFirmware, 0xFF);
    if (!Request(Bytes3(Info.DirId), scDirectory, 0, Info.DirData) || !CheckDirectory(Info.DirData))
        return;
    // With no firmware entry on the device there is no version to compare.
    if (Info.DirData.size() >= 4 + FileEntrySize) {
        const bool same =
            Info.DirData[15] == Info.Upload[11] && Info.DirData[14] == Info.Upload[10];
        if (same) {
            prompts_.beep(platform::Beep::Information);
            if (prompts_.yesNo("Chosen software version already loaded - continue?") !=
                platform::Answer::Yes) {
                host_.SetProgressPosition(0);
                return;
            }
        }
    }
    QueryStep(Info.Battery, scBattery);
    if (!LinkOk())
        return;
    if (Info.Battery < 5) {
        prompts_.beep(platform::Beep::Information);
        prompts_.warning("Battery too low for SW update - five segments needed!");
        host_.SetProgressPosition(0);
        return;
    }
    ReadyPoll();

    const std::string& file = Info.Upload;
    const int parts = FirmwarePartCount(file);
    std::size_t frames = 0;
    for (std::size_t k = 0, at = 0; k < std::size_t(parts); ++k) { // checked by CheckUpload
        frames += 1 + FramesOf(SizeAt(file, at) - FileEntrySize);
        at += SizeAt(file, at);
    }
    // From here on each frame is one step, and the check of what the device lists one more.
    host_.SetProgressPosition(0);
    host_.SetProgressMax(int(std::min<std::size_t>(frames + 1, INT_MAX)));
    std::size_t at = 0;
    // The device stores a firmware only when all its parts came in this connection: a retry
    // starts again with the first part.
    for (int k = 1; k <= parts && !Stopped(); ++k) {
        const std::size_t size = SizeAt(file, at);
        Send('\x00' + file.substr(at, FileEntrySize), scDataFrame);
        ReadyPoll();
        SendBlocks(size - FileEntrySize, at + FileEntrySize, 100, file);
        at += size;
        if (k < parts)
            ReadyPoll();
        host_.SetLastPartSent(k == parts);
        firmwareWritten_ = k == parts && LinkOk() && !terminated_;
    }
    if (!firmwareWritten_)
        return;
    Info.FirmwareCheck = TFirmwareCheck::Unchecked;
    ReadyPoll();
    Info.DirId = IdOf(0xFF, FileTypeFirmware, 0xFF);
    if (Request(Bytes3(Info.DirId), scDirectory, 0, Info.DirData) && CheckDirectory(Info.DirData))
        Info.FirmwareCheck =
            ListsFirmware(Info.DirData, file) ? TFirmwareCheck::Listed : TFirmwareCheck::NotListed;
}

void TIrDAThread::SetActive(std::uint8_t type) {
    const int index = host_.DefaultIndex();
    // The command names the entry by its index alone: as for a delete, the device's directory is
    // read first, and unless it is the window's list nothing is sent. Index 0 names none.
    if (index > 0) {
        const std::vector<TFileHeader> held = host_.DirectoryEntries();
        TFileHeader wanted;
        if (std::size_t(index) <= held.size())
            wanted = held[std::size_t(index) - 1];
        wanted.FileType = type;
        wanted.Index = std::uint8_t(index);
        if (!RequestDirectory(type))
            return;
        std::string error;
        const auto directory = ReadDirectoryEntries(Info.DirData, error);
        if (!directory) {
            irda_->Fail("Directory refused: " + error);
            return;
        }
        if (!DirectoryIsTheList(*directory, type, {wanted}))
            return;
        if (!NotListedAtTheirIndex({wanted}, *directory).empty()) {
            Info.NotListed.push_back(wanted.NameText());
            return;
        }
    }
    Send(std::string{char(0xFF), char(type), char(index)}, scSetActive);
}

void TIrDAThread::Delete() {
    std::vector<TFileHeader> targets = host_.SelectedEntries();
    std::reverse(targets.begin(), targets.end()); // the last selected first
    // A delete names a file by its index alone: the device's directory is read first and must be
    // the window's list entry for entry, so that an index that holds another file now (another
    // Zenthra answering, a list gone stale, another writer's file of the same name) takes
    // nothing. After a broken attempt some deletes may have been done and the device has
    // renumbered what followed them: the fresh directory, set against the list held before the
    // delete, tells which (a name at an index cannot tell two files of one name apart).
    std::set<std::uint8_t> types;
    for (const TFileHeader& t : targets)
        types.insert(t.FileType);
    host_.SetProgressPosition(0);
    host_.SetProgressMax(int(targets.size() + types.size()) + 1);
    const std::vector<TFileHeader> held = host_.DirectoryEntries();
    std::vector<TFileHeader> toSend;
    for (std::uint8_t type : types) {
        if (!RequestDirectory(type))
            return;
        std::string error;
        auto directory = ReadDirectoryEntries(Info.DirData, error);
        if (!directory) {
            irda_->Fail("Directory refused: " + error);
            return;
        }
        std::vector<TFileHeader> ofType;
        std::copy_if(targets.begin(), targets.end(), std::back_inserter(ofType),
                     [type](const TFileHeader& t) { return t.FileType == type; });
        if (recheckDeletes_) {
            std::vector<TFileHeader> before;
            std::copy_if(held.begin(), held.end(), std::back_inserter(before),
                         [type](const TFileHeader& e) { return e.FileType == type; });
            auto rest = StillToDelete(ofType, before, *directory);
            if (!rest) { // the device holds other files than the list less some of these
                for (const TFileHeader& t : ofType)
                    Info.NotListed.push_back(t.NameText());
                continue;
            }
            ofType = std::move(*rest);
        } else if (!DirectoryIsTheList(*directory, type, ofType)) {
            continue; // another writer changed it: an index may name another file of a name
        }
        for (const TFileHeader& t : NotListedAtTheirIndex(ofType, *directory))
            Info.NotListed.push_back(t.NameText());
        toSend.insert(toSend.end(), ofType.begin(), ofType.end());
    }
    if (!Info.NotListed.empty())
        return; // nothing is deleted by an index the list does not know
    for (const TFileHeader& t : toSend) {
        Info.FileId = IdOf(0xFF, t.FileType, t.Index);
        Send(LittleEndianBytes(std::uint32_t(Info.FileId), 4), scDeleteFile);
    }
    if (!toSend.empty()) // a retry that finds every delete done has nothing to wait for
        ReadyPoll();
}
