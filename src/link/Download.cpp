/*
 * Runs one download. Start asks the monitor for a client run, RunStart launches the worker on a
 * transfer run, and Run does the exchanges on that worker: version, clock, serial, model and, for
 * some models, the variant, then the size and read requests built from the owner's request word.
 * Run reaches the UI thread through Synchronize for the request word, the size, the finish and
 * StoreDives, while a timer polls the link's byte count for progress. WorkerEnded, queued on the
 * thread's finished signal, drops the worker and ends the client run, so Running turns false only
 * then.
 */
#include "link/Download.h"

#include "link/CommandTable.h"
#include "link/LinkMonitor.h"
#include "models/DiveComputerModels.h"
#include "platform/thread/Synchronize.h"
#include "platform/thread/WorkerThread.h"

#include <tuple>
#include <utility>

using platform::thread::Synchronize;
using platform::thread::WorkerThread;

namespace {

// Shown after the link closes when the link failed or fewer bytes arrived than the size answer
// gave.
const char* const CommError = "Error in infrared communication -- retry";

// Versions whose model variant can be read: 20 through 47 and 55 up; 48 to 54 skip the variant
// request.
bool ReadsVariant(int version) {
    return (version >= 20 && version <= 47) || version >= 55;
}

// Copies a command row and replaces its Data with 8 bytes: the first request word, then
// RequestTag, each low byte first.
TCommandDescriptor Request(const TCommandDescriptor& row, std::uint32_t first) {
    TCommandDescriptor copy = row;
    copy.Data = LittleEndianBytes(first, 4) + LittleEndianBytes(TDownload::RequestTag, 4);
    return copy;
}

} // namespace

QString RecallNoticeText() {
    return "Voluntary Recall\r\n\nHalvern Corvane is conducting a voluntary recall of the Kesto "
           "Mek and Kesto Dax dive computers.\r\nYour dive computer has a software programming "
           "error, which can render audio and some visual alert signals\r\ninoperable, and under "
           "certain conditions, the screen freezes.\r\n\nFor safety reasons, we ask that you stop "
           "using the dive computer immediately and contact your nearest\r\nHalvern Corvane "
           "Authorised Dealer for free replacement.\r\n\nPlease see the Halvern Corvane web site "
           "for more information.";
}

QString OlderDivesWaitText() {
    return "The dive computer holds dives older than the last one stored that the logbook does "
           "not hold (made while its clock was set wrong, deleted from the logbook or too "
           "shallow). Dives > Transfer... with All Dives reads them; the dives the logbook holds "
           "are not stored twice.";
}

// Example: memoryInUse 10004, newSize 2004, blockLength 100, 50 held dives with 2000 sample bytes:
// 10000 - 2000 = 8000 exceeds 50 * 100 + 2000 = 7000, so older dives wait. A non-positive block
// length, or no records beyond the new ones, gives false.
bool OlderDivesWait(std::uint32_t memoryInUse, std::uint32_t newSize, const THeldDives& held,
                    int blockLength) {
    if (blockLength <= 0)
        return false;
    // A size answer counts the image's length word; 0 stands for an image without records.
    const auto records = [](std::uint32_t size) { return size > 4 ? std::uint64_t(size) - 4 : 0; };
    const std::uint64_t total = records(memoryInUse), newer = records(newSize);
    if (total <= newer)
        return false;
    // The 64-bit product keeps Count times blockLength from wrapping.
    return total - newer > held.Count * std::uint64_t(blockLength) + held.SampleBytes;
}

// RunStart hangs on the monitor's clientRunStart, so the worker starts only once the monitor
// grants the run.
TDownload::TDownload(TLinkMonitor& monitor, QObject* parent) : QObject(parent), monitor_(monitor) {
    progress_.setInterval(monitor_.Link().Timing.ProgressMs);
    connect(&progress_, &QTimer::timeout, this, &TDownload::ProgressTick);
    connect(&monitor_, &TLinkMonitor::clientRunStart, this, &TDownload::RunStart);
}

// Asks a running worker to cancel before the unique_ptr destroys it.
TDownload::~TDownload() {
    if (worker_) {
        worker_->cancel();
        worker_.reset();
    }
}

// Ignored while a worker exists; clears finishing_ so Stop can cancel the new run.
void TDownload::Start() {
    if (worker_)
        return;
    memorySize_ = 0;
    finishing_ = false;
    emit started();
    monitor_.RequestClientRun();
}

// Only a Transfer run starts a worker, and only one; the queued finished connection runs
// WorkerEnded on this object's thread.
void TDownload::RunStart(TClientMode mode) {
    if (mode != TClientMode::Transfer || worker_)
        return;
    worker_ = std::make_unique<WorkerThread>([this] { Run(); });
    connect(worker_.get(), &QThread::finished, this, &TDownload::WorkerEnded, Qt::QueuedConnection);
    worker_->start();
}

void TDownload::Stop() {
    // Past its exchanges the worker only hands over what it read.
    if (worker_ && !finishing_)
        worker_->cancel();
}

// Ignores a finished signal arriving when no worker is held or it has not finished yet.
void TDownload::WorkerEnded() {
    if (!worker_ || !worker_->isFinished())
        return;
    worker_.reset();
    progress_.stop();
    monitor_.ClientRunEnded();
    emit ended();
}

// Stops polling once the count reaches memorySize_.
void TDownload::ProgressTick() {
    std::uint32_t received = std::uint32_t(monitor_.Link().BytesReceived.load());
    if (received > 0)
        emit progressed(received);
    if (received >= memorySize_)
        progress_.stop();
}

void TDownload::Run() {
    TDynaIrDA& link = monitor_.Link();
    // Every step checks this first, so once the link fails or a cancel is asked, the remaining
    // exchanges are skipped.
    auto alive = [&] { return !WorkerThread::cancelRequested() && link.LinkOK; };
    // A negative size selects the ExecCommand without an answer-size check, used for the memory
    // reads.
    auto exchange = [&](const TCommandDescriptor& command, int size) {
        monitor_.BeginExchange();
        bool ok = size < 0 ? link.ExecCommand(command) : link.ExecCommand(command, size);
        monitor_.EndExchange();
        return ok;
    };
    auto byte = [&] { return std::uint8_t(LittleEndian(link.Answer, 0, 1)); };
    auto word = [&] { return LittleEndian(link.Answer, 0, 4); };

    TDownloadedDives dives;
    std::uint32_t size = 0;
    std::uint32_t received = 0;
    if (alive() && exchange(cmdGetSoftwareVersion, 1))
        dives.Version = byte();
    if (alive() && exchange(cmdGetDeviceClock, 4)) {
        dives.PCTime = QDateTime::currentDateTime();
        dives.Ident.DeviceClock = word();
    }
    if (alive() && exchange(cmdGetSerialNumber, 4))
        dives.Ident.SerialNumber = word();
    if (alive() && exchange(cmdGetModelCode, 1))
        dives.Ident.ModelCode = byte();
    // Models with a variant read the version again, and the variant only when that version carries
    // one.
    if (alive() && ReadsModelVariant(dives.Ident.ModelCode)) {
        if (exchange(cmdGetSoftwareVersion, 1))
            dives.Version = byte();
        if (alive() && ReadsVariant(dives.Version) && exchange(cmdGetModelVariant, 1))
            dives.Ident.ModelVariant = byte();
    }
    TCommandDescriptor sizeRequest, readRequest;
    std::uint32_t first = 0;
    THeldDives held;
    bool counts = false; // whether the owner counts what a store would append
    if (alive()) {
        // On the UI thread: clears the owner fields, lets requestWordNeeded's receivers fill them,
        // and copies them back with whether NewDiveCount is set.
        std::tie(first, held, counts) = Synchronize([this, &dives] {
            FirstRequestWord = 0;
            Held = {};
            emit requestWordNeeded(dives.Ident);
            return std::tuple{FirstRequestWord, Held, bool(NewDiveCount)};
        });
        // A clock set back (a battery change) lies before the newest stored dive, and the newer
        // dives would never be asked for: ask for all, the store drops those it holds.
        if (first > dives.Ident.DeviceClock)
            first = 0;
        sizeRequest = Request(cmdGetMemorySize, first);
        readRequest = Request(cmdReadMemory, first);
    }
    if (alive() && exchange(sizeRequest, 4)) {
        size = word();
        Synchronize([this, size] {
            memorySize_ = size;
            if (size != 0)
                emit sizeKnown(size);
        });
    }
    // The timer lives on the UI thread, so it is started by a posted call rather than from the
    // worker.
    if (alive() && size != 0) {
        QMetaObject::invokeMethod(
            this, [this] { progress_.start(); }, Qt::QueuedConnection);
        bool ok = exchange(readRequest, -1);
        // Taken whether or not the read succeeded, so a partial read still shows as fewer bytes
        // than the size.
        received = std::uint32_t(link.BytesReceived.load());
        if (ok) {
            dives.Image = QByteArray(link.Answer.data(), qsizetype(link.Answer.size()));
            Synchronize([this, received] { emit progressed(received); });
        }
    }
    // After the dives (the size and read requests stay a pair), the memory in use: all dives.
    // The dives read stand whether or not this last exchange succeeds.
    const bool linkOK = link.LinkOK;
    bool olderWait = false;
    QByteArray whole; // the whole memory, when its bytes say that older dives may wait
    // Only a new-dives-only download (first != 0) whose read fully arrived asks for the memory in
    // use, with word 0.
    if (first != 0 && alive() && received >= size && exchange(Request(cmdGetMemorySize, 0), 4)) {
        olderWait = OlderDivesWait(word(), size, held,
                                   PreDiveBlockLengthOf(dives.Ident.ModelCode, dives.Version));
        // The read pairs with the size request before it. Should it fail, the bytes tell.
        if (olderWait && counts && alive() && exchange(Request(cmdReadMemory, 0), -1))
            whole = QByteArray(link.Answer.data(), qsizetype(link.Answer.size()));
    }
    // A cancelled download emits nothing and stores nothing; WorkerEnded still follows from the
    // thread's finished signal.
    if (WorkerThread::cancelRequested())
        return;
    // finishing_ goes true here so that Stop no longer cancels a worker that is only handing over.
    Synchronize([&] {
        finishing_ = true;
        progress_.stop();
        emit finished();
        monitor_.CloseLink();
        if (!linkOK || received < size)
            emit message(CommError);
    });
    // Storing goes by the link state taken before the memory-in-use exchange, so a failure there
    // keeps the dives read.
    if (linkOK)
        Synchronize([&] { StoreDives(dives, size, olderWait, whole); });
}

// divesReady fires only for a complete image. The wait message stands only when NewDiveCount, run
// on the whole memory after this download's dives went out, still finds dives to append. The
// recall notice repeats only for a new serial.
void TDownload::StoreDives(const TDownloadedDives& dives, std::uint32_t size, bool olderWait,
                           const QByteArray& whole) {
    if (size != 0 && std::uint32_t(dives.Image.size()) >= size)
        emit divesReady(dives);
    // With this download's dives stored, what a store of the whole memory would still append
    // waits.
    if (olderWait && !whole.isEmpty() && NewDiveCount) {
        TDownloadedDives all = dives;
        all.Image = whole;
        olderWait = NewDiveCount(all) > 0;
    }
    if (olderWait)
        emit message(OlderDivesWaitText());
    else if (size == 0)
        emit message("No new dive data");
    if (IsRecalledSoftware(dives.Ident.ModelCode, dives.Version) &&
        std::int64_t(dives.Ident.SerialNumber) != LastRecallNoticeNumber) {
        emit notice(RecallNoticeText());
        LastRecallNoticeNumber = dives.Ident.SerialNumber;
    }
}
