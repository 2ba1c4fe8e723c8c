#pragma once
// The setup tool's command table: fifteen rows on the program's command framing. Kind 1 sends the
// command byte alone; kind 4 sends 0xFF, the sub-command and the data the caller appends. Rows
// hold strings, so the table is built on first use.

#include "link/DynaIrDA.h"

#include <array>

enum TSetupCommand : int {
    scDeviceType = 1,  // 0x10: 17 for a Zenthra; also the ready poll
    scBattery = 3,     // FF F5: battery segments
    scFileInfo = 4,    // FF 37 + file type: the active entry of that type
    scDirectory = 5,   // FF FA + directory selector: length-prefixed directory
    scReadFile = 6,    // FF C2 + file id: one stored file, length-prefixed
    scDataFrame = 7,   // FF D2 + frame: entry or data frame of an upload
    scSetActive = 8,   // FF 57 + 0xFF, type, index
    scErasePage = 9,   // FF E8 + page
    scDeleteFile = 10, // FF D0 + file id and 0
    scCleanUp = 11,    // FF E9 + 4 zero bytes
};

const std::array<TCommandDescriptor, 15>& SetupCommands();
inline const TCommandDescriptor& SetupCommand(TSetupCommand row) {
    return SetupCommands()[std::size_t(row)];
}
