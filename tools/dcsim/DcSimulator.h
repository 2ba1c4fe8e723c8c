#pragma once
// A simulated dive computer: publishes itself in the IrDA rendezvous folder and answers the wire
// protocol from a register model of its model code. Used by the dcsim program and, in-process,
// by the link tests.
//
// Threads: serve() runs the device (on the caller's thread, or on its own via start()); stop()
// and the inspection calls (Requests, StateDump, Register, ...) may be called from any thread.
// requestStop() is async-signal-safe. Nothing throws.

#include "DcFiles.h"
#include "DcMemory.h"
#include "DcRegisters.h"

#include "platform/irda/IrdaSocket.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dcsim {

inline constexpr int NoCommand = -2;  // fault switch off
inline constexpr int AnyCommand = -1; // fault applies to every command

struct Faults {
    int ShortAnswer = NoCommand; // fixed answers of this command lose their last byte
    int SplitAnswer = NoCommand; // fixed answers come in two packets
    int Stall = NoCommand;   // no fixed answer; a length-prefixed one stops after its first packet
    long CloseMidImage = -1; // close the connection after this many bytes of the memory image
    bool IgnoreWrites = false;   // writes are received but change nothing
    int VanishAfter = -1;        // after this many requests: close and withdraw from the folder
    long long WrongLength = -1;  // length prefix of length-prefixed answers announces this instead
    int Surplus = NoCommand;     // fixed answers carry 400 bytes more in the same packet
    int Unasked = NoCommand;     // an unasked 8-byte packet follows the answer
    int UnaskedLate = NoCommand; // that packet waits for the next request and precedes its answer
    bool NeverReady = false;     // after a store the device-type poll stops answering 17 (until the
                                 // connection closes)
    int DropConnections = 0;     // this many connections close when a request comes ...
    int DropAfter = 0;           // ... after this many requests of theirs were answered
};

// What the device has done so far; tests wait on these instead of on the clock.
struct Counts {
    std::size_t Requests = 0; // requests logged
    std::size_t Handled = 0;  // requests whose reply (if any, faults included) has been sent
    std::size_t Unasked = 0;  // unasked packets sent
    std::size_t Closed = 0;   // connections served to their end
};

struct Options {
    int Model = 17;
    int Variant = -1;  // model 17 variant; -1 = default
    int Software = -1; // -1 = model default
    int Hardware = 1;
    long long Serial = -1;           // -1 = model default: each model a number of its own
    long long DeviceIdValue = -1;    // -1 = model default
    std::vector<std::uint32_t> Caps; // CapsA1, CapsA2[, CapsB1, CapsB2]; empty = model default
    bool GasIntegration = false;
    std::string Name; // empty = model default
    std::uint32_t FixedId = 0;
    std::string MemoryFile;
    int Dives = 5;
    int SampleBytes = 400;
    std::string LogFile;
    std::string DumpFile;
    int SplitDelayMs = 50;
    long long ClockCounter = -1; // the clock in half seconds from 2000-01-01; -1 = now
    int BusyPolls = 2;           // device-type polls answered 0 (busy) after a store or delete
    int Battery = -1;            // battery segments; -1 = model default
    int FirmwareMajor = 1, FirmwareMinor = 1; // version of the stored firmware
    Faults Fault;
};

// Parses dcsim's command line (without the program name). false + error; `help` set for --help.
// Options that the chosen model cannot have are refused like unknown ones.
bool ParseOptions(const std::vector<std::string>& args, Options& options, bool& help,
                  std::string& error);
std::string HelpText();

// The serial number and the discovery name a computer of this model and variant has unless the
// command line gives them.
std::uint32_t DefaultSerial(int model);
std::string DefaultName(int model, int variant);

class Simulator {
public:
    explicit Simulator(Options options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Builds the register model and the dive memory, and publishes the device. false + error.
    bool Publish(std::string& error);
    void Serve();                   // until stopped or vanished
    bool Start(std::string& error); // Publish, then Serve on an own thread
    void Stop();                    // withdraws and joins
    void RequestStop();             // async-signal-safe

    std::uint32_t DeviceId() const { return publication_.id(); }
    std::vector<std::string> Requests() const; // hex per request, in arrival order
    std::string StateDump() const;
    Bytes Register(Key key) const;
    std::string Text(bool owner) const; // owner or emergency text as stored blocks
    int Connections() const { return connections_.load(); }
    Counts Counters() const;
    // Waits until `done` holds for the counters; false when `limit` passed first.
    bool WaitUntil(const std::function<bool(const Counts&)>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    const Bytes& Memory() const { return memory_; }
    // The directory answer of one file type, and one stored file (empty when none).
    Bytes Directory(std::uint8_t type) const;
    Bytes StoredFile(std::uint8_t type, std::uint8_t index) const;
    int StartPicture() const;
    int CleanUps() const;

private:
    enum class Reply { None, Fixed, Prefixed };
    struct Outcome {
        Reply kind = Reply::None;
        Bytes bytes;
        bool isImage = false;
        bool write = false;
        bool close = false; // the device ends the connection after this request
    };

    void BuildModel();
    bool Supports(Key key) const;
    // Length of the request at the start of `in`: >0 known, 0 more bytes needed, -1 unknown.
    long RequestLength(const Bytes& in) const;
    Outcome Handle(const Bytes& request);
    void ServeConnection(int fd);
    bool SendPacket(int fd, const std::uint8_t* data, std::size_t size);
    bool WaitReadable(int fd);
    void Log(const Bytes& request, const char* note);
    void Count(std::size_t Counts::*field, std::size_t by = 1);
    void WriteDump();
    // Tells on stderr that the log or the dump could not be written.
    static void Report(bool& failed, const char* option, const std::string& path, bool ok,
                       const std::string& reason);
    std::uint32_t Clock() const;
    std::uint32_t FirstDiveCounter() const;
    void Set(Key key, std::uint32_t value, int width);
    void BeBusy() { busy_ = options_.Fault.NeverReady ? -1 : options_.BusyPolls; }
    std::uint32_t Get(Key key) const;

    Options options_;
    platform::irda::Publication publication_;
    int wakeFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::thread thread_;

    mutable std::mutex lock_;
    std::map<Key, Bytes> registers_;
    std::uint8_t ownerBlocks_[20][32] = {};
    std::uint8_t emergencyBlocks_[20][32] = {};
    std::unique_ptr<FileStore> files_;
    int busy_ = 0; // device-type polls still answered busy
    Bytes memory_;
    std::uint32_t clockBase_ = 0;
    long long clockSetAt_ = 0; // steady clock, ms
    int desaturationResets_ = 0;
    int exchanges_ = 0;
    std::vector<std::string> requests_;
    bool logFailed_ = false, dumpFailed_ = false;
    Counts counts_;
    mutable std::condition_variable changed_;
};

std::string Hex(const std::uint8_t* data, std::size_t size);
// Half seconds from 2000-01-01 00:00 to the local date and time "YYYY-MM-DD HH:MM[:SS]"; -1 when
// the text is no such date or lies before 2000 or too far after.
long long ClockCounterOf(const std::string& text);
// The local time now, counted the same way.
long long ClockCounterNow();

} // namespace dcsim
