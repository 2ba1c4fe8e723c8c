/*
 * Wraps the platform IrDA socket for one dive computer link. Startup checks the socket layer and
 * fills StartupData. DiscoverDevice creates the data socket, lists devices, and targets the first
 * one, keeping it only if its name matches. Connect then walks the list past devices that refuse
 * at once. SendData and RecvData use the connected data socket, and CloseClient and Cleanup end
 * the link. The check socket runs a separate listing for presence checks. Every step reports
 * through Status, which a mutex guards, and clears LinkOK on failure so the caller skips later
 * steps.
 */
#include "link/IrDAUnit.h"

#include "platform/thread/WorkerThread.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::uint16_t SocketLayerVersion = 0x0202; // 2.2 (high byte, low byte)

// The high byte is the major number and the low byte the minor number, both in decimal.
std::string VersionText(std::uint16_t v) {
    return std::to_string(v >> 8) + "." + std::to_string(v & 0xFF);
}

// Bytes in array order, each followed by a space (the last too): {1,2,3,4} gives "1 2 3 4 ".
std::string IdText(const std::uint8_t (&id)[4]) {
    std::string text;
    for (std::uint8_t b : id)
        text += std::to_string(b) + " ";
    return text;
}

} // namespace

bool IsDiveComputerName(const std::string& name) {
    // The search is case-sensitive, which is why an upper-case spelling is listed separately.
    for (const char* word : {"Orvisto", "Zenthra", "Corvane", "CORVANE"})
        if (name.find(word) != std::string::npos)
            return true;
    return false;
}

// By default a receive reads blocks of 300 bytes and discovery makes four listing attempts.
TIrDA::TIrDA() : ServiceName("LSAP-SEL01"), BlockSize(300), Tries(4) {}

std::string TIrDA::StatusText() const {
    // Status is read and written under the lock because Shutdown and CloseClient may set it from
    // another thread; the caller gets a copy.
    std::lock_guard lock(StatusLock);
    return Status;
}

void TIrDA::SetStatus(std::string text) {
    std::lock_guard lock(StatusLock);
    Status = std::move(text);
}

void TIrDA::AddStatus(const std::string& text) {
    std::lock_guard lock(StatusLock);
    Status += text;
}

bool TIrDA::Wait(int ms) const {
    return Timing.Clock->Sleep(ms);
}

std::string TIrDA::CloseDataSocket() {
    return std::to_string(DataSocket.close());
}

void TIrDA::Startup() {
    std::string error;
    // Success here depends only on the rendezvous folder being found. No socket is created, and
    // LinkOK is not set true.
    if (platform::irda::rendezvousFolder(&error).empty()) {
        SetStatus("Wrong winscock dlls");
        LinkOK = false;
        return;
    }
    StartupData.Version = SocketLayerVersion;
    StartupData.HighVersion = SocketLayerVersion;
    StartupData.Description = "Fathomlog IrDA over local sockets";
    StartupData.SystemStatus = "Running";
    StartupData.VendorInfo.clear();
    SetStatus("WSAStartup OK: " + VersionText(StartupData.Version) + "/" +
              VersionText(StartupData.HighVersion) + " " + StartupData.Description + " " +
              StartupData.SystemStatus + " " + StartupData.VendorInfo);
}

void TIrDA::Cleanup() {
    SetStatus("WSACleanUp done");
}

int TIrDA::Enumerate(const platform::irda::Socket& socket, TDeviceList& list) {
    std::vector<platform::irda::DeviceInfo> devices;
    // On failure the list is left untouched; callers reset numDevice themselves.
    if (!socket.valid())
        return -1;
    if (platform::irda::enumerateDevices(devices) != 0)
        return -1;
    // At most 16 devices are kept, the size of TDeviceList::Device.
    std::size_t n = std::min<std::size_t>(devices.size(), 16);
    list.numDevice = static_cast<std::uint32_t>(n);
    for (std::size_t i = 0; i < n; ++i) {
        TIrdaDeviceInfo& e = list.Device[i];
        for (int b = 0; b < 4; ++b)
            e.irdaDeviceID[b] = static_cast<std::uint8_t>(devices[i].id >> (8 * b));
        // Exactly 22 name bytes are copied and no terminator is added.
        std::memcpy(e.irdaDeviceName, devices[i].name.data(), sizeof e.irdaDeviceName);
        e.irdaDeviceHints1 = devices[i].hints1;
        e.irdaDeviceHints2 = devices[i].hints2;
        e.irdaCharSet = devices[i].charset;
    }
    return 0;
}

void TIrDA::DiscoverDevice() {
    // Placeholders are set first, so a failed discovery shows "--" and no name from an earlier
    // run.
    DeviceCount = "0";
    DeviceIdText = "--";
    DeviceName = "--";
    DeviceList.numDevice = 0;
    std::memset(DeviceList.Device[0].irdaDeviceName, 0, sizeof DeviceList.Device[0].irdaDeviceName);

    // A failed create does not return early. Enumerate then reports -1 on each attempt for the
    // invalid socket, and the failure branch below runs.
    if (!DataSocket.create()) {
        SetStatus("WSCreateDL failed");
        LinkOK = false;
        LastError = DataSocket.error();
    } else {
        SetStatus("WSCreateDL OK");
    }

    int result = -1;
    std::string attemptText;
    // Stops at the first non-empty list, after Tries attempts, or when a cancel ends Wait. A wait
    // also follows an empty last attempt. With a device found on attempt 3, the text reads "
    // (Tr:3) (Dev:n)".
    for (int attempt = 1; attempt <= Tries && DeviceList.numDevice == 0; ++attempt) {
        result = Enumerate(DataSocket, DeviceList);
        attemptText = " (Tr:" + std::to_string(attempt) + ")";
        if (DeviceList.numDevice == 0 && !Wait(Timing.DiscoveryRetryMs))
            break;
    }
    attemptText += " (Dev:" + std::to_string(DeviceList.numDevice) + ")";

    if (result != 0 || DeviceList.numDevice == 0) {
        AddStatus(" / GetOptDL failed ");
        AddStatus(" / Close Client: " + CloseDataSocket());
        LinkOK = false;
    } else {
        AddStatus(" / GetOptDL OK");
        const TIrdaDeviceInfo& first = DeviceList.Device[0];
        DeviceCount = std::to_string(DeviceList.numDevice);
        DeviceIdText = IdText(first.irdaDeviceID);
        // The first listed device becomes the connect target before its name is checked; a
        // non-matching name closes the socket and clears LinkOK.
        std::memcpy(ConnectAddress.DeviceId, first.irdaDeviceID, 4);
        // DeviceName keeps all 22 bytes, trailing NULs included; LinkDisplayName cuts at the first
        // NUL.
        DeviceName.assign(first.irdaDeviceName, sizeof first.irdaDeviceName);
        if (!IsDiveComputerName(DeviceName)) {
            AddStatus(" / No Orvisto, Zenthra or Corvane: " + DeviceName);
            CloseDataSocket();
            LinkOK = false;
        }
    }
    AddStatus(attemptText);
}

void TIrDA::Connect(bool NonBlocking) {
    ConnectAddress.ServiceName = ServiceName;
    // A listed device that refuses at once (an entry whose process id lives again in another
    // program) gives way to the next dive computer of the list.
    std::uint32_t tried = 0;
    // Only an immediate refusal moves on; ConnectTo has already closed the socket and cleared
    // LinkOK in that case. `tried` is the index just attempted (0 at first). It skips entries
    // whose names do not match. For example, a refusal at 0 with entry 1 not matching tries entry
    // 2 next.
    for (;;) {
        int refusal = ConnectTo(NonBlocking);
        if (refusal != ENOENT && refusal != ECONNREFUSED)
            return;
        std::uint32_t n = std::min<std::uint32_t>(DeviceList.numDevice, 16);
        ++tried;
        while (tried < n &&
               !IsDiveComputerName(std::string(DeviceList.Device[tried].irdaDeviceName,
                                               sizeof DeviceList.Device[tried].irdaDeviceName)))
            ++tried;
        if (tried >= n || platform::thread::WorkerThread::cancelRequested() || !DataSocket.create())
            return;
        const TIrdaDeviceInfo& e = DeviceList.Device[tried];
        std::memcpy(ConnectAddress.DeviceId, e.irdaDeviceID, 4);
        DeviceIdText = IdText(e.irdaDeviceID);
        DeviceName.assign(e.irdaDeviceName, sizeof e.irdaDeviceName);
        // LinkOK is set again because the refused attempt cleared it.
        LinkOK = true;
    }
}

int TIrDA::ConnectTo(bool NonBlocking) {
    std::uint32_t id = 0;
    // Same byte order as Enumerate: DeviceId[0] is the low byte.
    for (int b = 0; b < 4; ++b)
        id |= std::uint32_t(ConnectAddress.DeviceId[b]) << (8 * b);

    auto failed = [&](const std::string& head) {
        SetStatus(head + " / Close Client: " + CloseDataSocket());
        LinkOK = false;
    };

    // Both modes connect without blocking: a device that listens but never accepts must not hold
    // the link for ever.
    DataSocket.setNonBlocking(true);
    ConnectResult = DataSocket.connect(id, ConnectAddress.ServiceName);
    if (ConnectResult == 0) {
        SetStatus("Connect OK");
        DataSocket.setNonBlocking(false);
        return 0;
    }
    const int first = DataSocket.error();
    // Any error other than EAGAIN is returned, so ENOENT and ECONNREFUSED reach Connect's retry.
    if (first != EAGAIN) {
        failed("Connect failed: " + std::to_string(first));
        return first;
    }
    SetStatus(NonBlocking ? "Non-blocking connect OK" : "");
    int polls = 0;
    int error = 0;
    // Each repeated connect polls the pending one. A result of 0 or EISCONN means connected, and
    // EAGAIN or EALREADY means still pending. With ConnectPollLimit 10, the 11th pending poll ends
    // the loop.
    for (;;) {
        ConnectResult = DataSocket.connect(id, ConnectAddress.ServiceName);
        ++polls;
        error = DataSocket.error();
        if (ConnectResult == 0 || error == EISCONN) {
            error = 0;
            break;
        }
        if (error == EAGAIN || error == EALREADY) {
            if (polls > Timing.ConnectPollLimit)
                break;
            if (!Wait(Timing.ConnectPollMs)) {
                polls = Timing.ConnectPollLimit + 1; // cancelled: fails as a poll limit does
                break;
            }
            continue;
        }
        // Blocking mode fails with this error. Non-blocking mode waits, appends the code to the
        // status and leaves with error 0.
        if (!NonBlocking)
            break;
        Wait(Timing.ConnectPollErrorMs);
        AddStatus(" " + std::to_string(error));
        error = 0;
        break;
    }
    if (polls > Timing.ConnectPollLimit) {
        if (NonBlocking) {
            AddStatus("\r\nConnect failed / Close Client: " + CloseDataSocket());
            LinkOK = false;
        } else {
            failed("Connect failed: timed out");
        }
        // A timeout returns 0, not a refusal, so Connect does not try another device.
        return 0;
    }
    if (!NonBlocking && error != 0) {
        failed("Connect failed: " + std::to_string(error));
        return 0;
    }
    if (NonBlocking)
        AddStatus(" Trials=" + std::to_string(polls));
    else
        SetStatus("Connect OK");
    // Sockets go back to blocking so SendData and RecvData block.
    DataSocket.setNonBlocking(false);
    return 0;
}

std::size_t TIrDA::DiscardInput() {
    return DataSocket.discardPending();
}

int TIrDA::SendData() {
    if (!DataSocket.valid()) {
        SetStatus("Send failed " + std::to_string(EBADF));
        LinkOK = false;
        return -1;
    }
    // The whole SendBuffer goes in one call; the count sent is returned. An error closes the
    // socket.
    int n = DataSocket.send(SendBuffer.data(), SendBuffer.size());
    if (n < 0) {
        SetStatus("Send failed " + std::to_string(DataSocket.error()));
        CloseDataSocket();
        LinkOK = false;
        return -1;
    }
    SetStatus("Send OK");
    return n;
}

int TIrDA::RecvData() {
    RecvEnded = false;
    // BlockSize is clamped to 1..65536 before sizing the receive buffer.
    Block.resize(static_cast<std::size_t>(std::clamp<std::int32_t>(BlockSize, 1, 65536)));
    int n = DataSocket.valid() ? DataSocket.receive(Block.data(), Block.size()) : -1;
    if (n < 0) {
        SetStatus("Recv failed");
        CloseDataSocket();
        LinkOK = false;
        return -1;
    }
    // A result of 0 means the peer ended the stream, which RecvEnded records.
    if (n == 0) {
        SetStatus("Finished recv data");
        RecvEnded = true;
        return 0;
    }
    SetStatus("Recv data OK");
    // The buffer never wraps: what does not fit is surplus and dropped.
    std::size_t pos = static_cast<std::size_t>(std::max<std::int32_t>(WritePos, 0));
    if (pos < RecvBuffer.size()) {
        std::size_t fit =
            std::min<std::size_t>(static_cast<std::size_t>(n), RecvBuffer.size() - pos);
        std::memcpy(RecvBuffer.data() + pos, Block.data(), fit);
    }
    return n;
}

void TIrDA::CloseClient() {
    if (!DataSocket.valid()) {
        SetStatus("Close Client: Invalid Socket");
        return;
    }
    // Shutdown comes first, then a pause of ShutdownCloseMs, then the close.
    SetStatus("Shutdown: " + std::to_string(DataSocket.shutdown()));
    Wait(Timing.ShutdownCloseMs);
    AddStatus(" / Close Client: " + CloseDataSocket());
}

void TIrDA::Shutdown() {
    // Shuts the data socket down without closing it, so a receive blocked on another thread
    // returns.
    SetStatus("Shutdown: " + std::to_string(DataSocket.shutdown()));
}

void TIrDA::CreateCheckSocket() {
    if (!CheckSocket.create()) {
        SetStatus("WSCreateCS failed");
        LinkOK = false;
        LastError = CheckSocket.error();
        return;
    }
    SetStatus("WSCreateCS OK");
}

void TIrDA::CloseCheckSocket() {
    CheckSocket.close();
    SetStatus("Closed IrCheck");
}

// Two listing attempts, with a wait only between them. A failure leaves CheckCount "0" and the
// placeholders set.
void TIrDA::CheckDeviceList() {
    CheckCount = "0";
    CheckIdText = "--";
    CheckName = "--";
    CheckList.numDevice = 0;
    std::memset(CheckList.Device[0].irdaDeviceName, 0, sizeof CheckList.Device[0].irdaDeviceName);
    int result = -1;
    for (int attempt = 1; attempt <= 2 && CheckList.numDevice == 0; ++attempt) {
        result = Enumerate(CheckSocket, CheckList);
        if (CheckList.numDevice == 0 && attempt < 2 && !Wait(Timing.CheckRetryMs))
            break;
    }
    if (result != 0) {
        SetStatus("GetOptCDL failed ");
        return;
    }
    CheckCount = std::to_string(CheckList.numDevice);
    SetStatus("GetOptCDL OK:" + std::to_string(result) + " Dev:" + CheckCount);
    if (CheckList.numDevice > 0) {
        CheckIdText = IdText(CheckList.Device[0].irdaDeviceID);
        CheckName.assign(CheckList.Device[0].irdaDeviceName, 22);
    }
}
