#pragma once
// The setup tool's transport: the program's framing plus the two socket steps only the setup tool
// takes. It connects to the device the presence poll found (no discovery of its own).
//
// Threads: as TDynaIrDA; Fail() may be called only by the thread that runs the exchanges.

#include "link/DynaIrDA.h"

#include <array>
#include <cstdint>
#include <string>

class TSetupIrDA : public TDynaIrDA {
public:
    // A fresh data socket aimed at `address` (the 4-byte device id). Status "WSCreateDF OK /
    // GetOptDF OK", or "WSCreateDF failed" with LinkOK cleared and LastError set.
    void CreateDataSocket(const std::array<std::uint8_t, 4>& address);
    // Lingering off on the data socket. Status "SetOpt OK" or "SetOpt: " + error; LinkOK stays.
    void SetNoLinger();
    // Ends the exchange sequence as a lost link does, with `reason` as the status line.
    void Fail(const std::string& reason);
};
