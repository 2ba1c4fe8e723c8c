#pragma once
// Facts about the machine for diagnostic records. Thread: any. Nothing throws.

#include <QString>
#include <cstdint>

namespace platform::sys {

struct SystemInfo {
    QString systemName;              // "Linux"
    QString kernelRelease;           // "6.1.0-18-amd64"
    QString machine;                 // "x86_64"
    int processors = 0;              // online processors
    std::uint64_t physicalTotal = 0; // bytes
    std::uint64_t physicalFree = 0;  // bytes available without swapping
    std::uint64_t virtualTotal = 0;  // this process's usable address space
    std::uint64_t virtualFree = 0;   // of it not yet mapped
};

SystemInfo systemInfo();

} // namespace platform::sys
