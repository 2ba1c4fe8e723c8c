#pragma once
// TIrDA: the socket layer under every conversation with a dive computer: discovery of the first
// computer in range, the stream connection to its service, one send, answer blocks, close, and the
// presence check on a second socket.
//
// Ownership and threads: the link monitor owns the one instance. Operations run on one link worker
// thread (a platform::thread::WorkerThread) at a time; cancelling that worker ends every wait at
// once; Shutdown() and CloseClient() may also come from another thread while a worker
// is blocked in a receive (the receive then returns). LinkOK and BytesReceived may be read from any
// thread. Nothing throws: failure clears LinkOK, and StatusText() holds one diagnostic line of the
// last operation.

#include "link/LinkTiming.h"
#include "platform/irda/IrdaSocket.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct TIrdaDeviceInfo {
    std::uint8_t irdaDeviceID[4];
    char irdaDeviceName[22];
    std::uint8_t irdaDeviceHints1;
    std::uint8_t irdaDeviceHints2;
    std::uint8_t irdaCharSet;
};
struct TDeviceList {
    std::uint32_t numDevice;
    TIrdaDeviceInfo Device[16];
};
#pragma pack(pop)
static_assert(sizeof(TIrdaDeviceInfo) == 29 && sizeof(TDeviceList) == 468);

// What the socket layer reports at start-up.
struct TStartupData {
    std::uint16_t Version = 0;
    std::uint16_t HighVersion = 0;
    std::string Description;
    std::string SystemStatus;
    std::string VendorInfo;
};

struct TConnectAddress {
    std::uint8_t DeviceId[4] = {};
    std::string ServiceName;
};

class TIrDA {
public:
    TIrDA();
    virtual ~TIrDA() = default; // closes no socket, as the link's owner closes it explicitly
    TIrDA(const TIrDA&) = delete;
    TIrDA& operator=(const TIrDA&) = delete;

    void Startup();
    void Cleanup();
    void DiscoverDevice();
    void Connect(bool NonBlocking);
    int SendData();
    int RecvData();
    // Drops input that nobody asked for yet; the bytes dropped.
    std::size_t DiscardInput();
    void CloseClient();
    void Shutdown(); // any thread
    void CreateCheckSocket();
    void CloseCheckSocket();
    void CheckDeviceList();

    bool HasDataSocket() const { return DataSocket.valid(); }
    std::string StatusText() const;

    std::int32_t ConnectResult = 0;
    TStartupData StartupData;
    TConnectAddress ConnectAddress;
    TDeviceList DeviceList{};
    TDeviceList CheckList{};
    std::string CheckCount, CheckIdText, CheckName;
    std::string ServiceName;
    std::string DeviceCount, DeviceIdText, DeviceName; // DeviceName: 22 bytes after a discovery
    std::int32_t BlockSize = 0;
    std::int32_t BytesSent = 0;
    std::int32_t LastRecvResult = 0;
    std::atomic<std::int32_t> BytesReceived{0};
    std::string SendBuffer;
    std::vector<std::uint8_t> RecvBuffer;
    std::int32_t WritePos = 0;
    bool RecvEnded = false;
    std::int32_t Tries = 0;
    std::atomic<bool> LinkOK{false};
    std::int32_t LastError = 0;

    TLinkTiming Timing; // set before the link opens

protected:
    void SetStatus(std::string text);
    void AddStatus(const std::string& text);
    // Sleeps by the timing's clock; a cancel of the link worker ends it at once (false), and the
    // operation then stops retrying and fails as when nothing answered.
    bool Wait(int ms) const;

    platform::irda::Socket DataSocket;
    platform::irda::Socket CheckSocket;

private:
    // One connect to the device at ConnectAddress; a pending connect is polled at most
    // Timing.ConnectPollLimit times in either mode. The error of a device that refused at once
    // (ENOENT, ECONNREFUSED), else 0.
    int ConnectTo(bool NonBlocking);
    int Enumerate(const platform::irda::Socket& socket, TDeviceList& list);
    std::string CloseDataSocket(); // close result as text; socket invalid afterwards

    std::vector<std::uint8_t> Block; // one receive call's bytes
    mutable std::mutex StatusLock;
    std::string Status;
};

// The words one of which a dive computer's name must contain.
bool IsDiveComputerName(const std::string& name);
