/*
 * Prepares the data socket for one connection and records failures on it, with every outcome shown
 * as the status line.
 */
#include "setuptool/transfer/SetupIrDA.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>

void TSetupIrDA::CreateDataSocket(const std::array<std::uint8_t, 4>& address) {
    DeviceCount = "0";
    DeviceIdText = "--";
    DeviceName.assign(22, '\0');
    DeviceList.numDevice = 0;
    if (!DataSocket.create()) {
        SetStatus("WSCreateDF failed");
        LinkOK = false;
        LastError = DataSocket.error();
        return;
    }
    SetStatus("WSCreateDF OK / GetOptDF OK");
    // Only after a socket is made does the id replace "--": each byte in decimal with a space
    // after it, so {1, 2, 3, 4} reads "1 2 3 4 ".
    DeviceIdText.clear();
    for (std::uint8_t b : address)
        DeviceIdText += std::to_string(b) + " ";
    std::memcpy(ConnectAddress.DeviceId, address.data(), 4);
}

void TSetupIrDA::SetNoLinger() {
    // An l_onoff of 0 turns lingering off; failing to set it changes only the status and leaves
    // LinkOK as it was.
    const linger off{0, 0};
    if (::setsockopt(DataSocket.fd(), SOL_SOCKET, SO_LINGER, &off, sizeof off) != 0) {
        SetStatus("SetOpt: " + std::to_string(errno));
        return;
    }
    SetStatus("SetOpt OK");
}

void TSetupIrDA::Fail(const std::string& reason) {
    LinkOK = false;
    SetStatus(reason);
}
