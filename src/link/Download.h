#pragma once
// TDownload: reads a dive computer's identity and dive memory over the monitor's open link and
// hands the memory image over for storing once the link's close has begun.
//
// Threads: create, start and destroy it on the UI thread; its worker exchanges through the
// monitor's link and reaches the UI thread only by synchronised calls and posted timer switches.
// Every signal is emitted on the UI thread. Receivers of requestWordNeeded set FirstRequestWord:
// for new dives only the time counter of the newest stored dive of the computer `ident` names,
// else 0; and Held: what the logbook holds of that computer up to that counter. A word after the
// computer's clock (its clock was set back) asks for every dive.
//
// New dives only: the computer sends the dives whose counter lies after the word. Dives made
// while its clock was set back and stored after it was set right lie before the word, and would
// never come. So after the dives a last size request asks for the memory in use: when its dives
// up to the word take more bytes than the logbook's dives of the computer, the download says that
// older dives wait and that All Dives reads them, instead of "No new dive data". Bytes cannot
// tell a record the memory holds twice or one the store leaves out: where the owner can count
// (NewDiveCount), the whole memory is read after that size request, and dives wait only when a
// store of it would append some once this download's dives are stored.

#include "link/LinkMonitor.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

namespace platform::thread {
class WorkerThread;
}

struct TDownloadIdent {
    std::uint32_t DeviceClock = 0;
    std::uint8_t ModelCode = 0;
    std::uint8_t ModelVariant = 0; // read for model 17 only; else 0
    std::uint32_t SerialNumber = 0;
};

// What a logbook holds of one computer: its dives with their pre-dive block, and the bytes of
// their samples.
struct THeldDives {
    std::uint64_t Count = 0;
    std::uint64_t SampleBytes = 0;
};

// Whether the computer holds dives up to the request word that the logbook lacks: the bytes its
// records there take (all it holds, `memoryInUse`, less the new ones, `newSize`; both answers of
// a size request, 0 or the length of an image with its 4-byte length word) are more than the
// logbook's dives of it take with blocks of `blockLength` bytes.
bool OlderDivesWait(std::uint32_t memoryInUse, std::uint32_t newSize, const THeldDives& held,
                    int blockLength);

struct TDownloadedDives {
    QByteArray Image; // the memory image with its 4-byte length field
    TDownloadIdent Ident;
    QDateTime PCTime; // taken right after the computer's clock was read
    int Version = 0;  // the computer's software version
};

class TDownload : public QObject {
    Q_OBJECT
public:
    // Second word of both memory requests, the same in every download.
    static constexpr std::uint32_t RequestTag = 0x474F4C46;

    explicit TDownload(TLinkMonitor& monitor, QObject* parent = nullptr);
    ~TDownload() override;

    // Called when the monitor connected for a transfer: asks the monitor for a client run; the
    // worker starts on its clientRunStart.
    void Start();
    // The monitor's stop request: a download still exchanging ends without storing.
    void Stop();
    bool Running() const { return worker_ != nullptr; }

    std::uint32_t FirstRequestWord = 0;
    THeldDives Held;
    // Set by the owner before a download starts, called on the UI thread: how many dives a store
    // of these would append now. Unset: the bytes alone tell whether older dives wait.
    std::function<std::uint64_t(const TDownloadedDives&)> NewDiveCount;
    // The serial last warned of in this run (-1: none); kept by the owner across downloads.
    std::int64_t LastRecallNoticeNumber = -1;

signals:
    void started();
    void requestWordNeeded(const TDownloadIdent& ident);
    void sizeKnown(quint32 size);
    void progressed(quint32 received);
    // The exchanges ended: the window hides and the link closes.
    void finished();
    void divesReady(const TDownloadedDives& dives);
    void message(const QString& text);
    void notice(const QString& text);
    // The worker ended; a new download may start.
    void ended();

private:
    void RunStart(TClientMode mode);
    void Run();
    void StoreDives(const TDownloadedDives& dives, std::uint32_t size, bool olderWait,
                    const QByteArray& whole);
    void WorkerEnded();
    void ProgressTick();

    TLinkMonitor& monitor_;
    std::unique_ptr<platform::thread::WorkerThread> worker_;
    QTimer progress_;
    std::uint32_t memorySize_ = 0;
    bool finishing_ = false;
};

// The notice shown once per computer of the recalled models.
QString RecallNoticeText();

// What New Dives Only says when the computer holds older dives the logbook does not.
QString OlderDivesWaitText();
