#pragma once
// The dive memory of the simulated computer: a memory image (4-byte total length, then records
// that each open with a pre-dive block: marker 0x5A5AA5A5, record length, time counter, ...).

#include "models/AnswerLength.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dcsim {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint32_t RecordMarker = 0x5A5AA5A5;
// What the link reads of one memory read: no image is built or loaded beyond it.
inline constexpr std::size_t MaxImageBytes = std::size_t(MaxPrefixedAnswerLength);

// Length of the pre-dive block a model writes; 0 for an unknown model.
int PreDiveBlockLength(int model, int softwareVersion);

// `dives` records of dives of their own (depths, durations, temperatures and gas use differ), each
// with a pre-dive block whose summary values are what its sample stream records; the streams hold
// about `sampleBytes` samples, some dives fewer and some more. Time counters from `firstCounter`
// two hours apart; `variant` names model 17's family. Dives past MaxImageBytes are left out. The
// result starts with its total length.
Bytes GenerateImage(int model, int variant, int softwareVersion, int dives, int sampleBytes,
                    std::uint32_t firstCounter);

// Reads an image file; its length field must match the file size. false + error.
bool LoadImage(const std::string& path, Bytes& image, std::string& error);

// Number of records, walking markers and lengths; -1 when the image does not walk cleanly.
int CountRecords(const Bytes& image);

// The records whose time counter is above `counter` (all for 0), as an image with its own length
// field; an image that does not walk is given whole. An image without such records is 4 bytes.
Bytes SelectNewer(const Bytes& image, std::uint32_t counter);

} // namespace dcsim
