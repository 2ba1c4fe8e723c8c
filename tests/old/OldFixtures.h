#pragma once
// Builders of small Pelagrin logbooks, profiles and hand-checkable table files for the tests.

#include "old/PelagrinFile.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace oldtest {

// Day number of a calendar date (day 0 = 1 January 1600).
int32_t Day(int year, int month, int day);

// One dive record as the file stores it; `rec.Date` is written as it stands.
std::vector<uint8_t> DiveRecordBytes(const old::TDiveRec& rec, uint16_t tag = old::kDiveTag);
std::vector<uint8_t> LogbookBytes(int32_t diveComputer, const std::vector<old::TDiveRec>& dives);

enum class Kind { Plain, F, A };
uint16_t FlagsOf(Kind kind);

struct Header {
    double pn = 0.7;        // every tissue
    int bintartRaw = 0;     // 12-bit raw value (/256)
    int shuntRaw = 0;       // 12-bit raw value (/4096)
    int skinTRaw = 34 * 64; // 12-bit raw value (/64)
    int t0 = 0;
    int surfaceTempRaw = 80; // /4
    uint8_t pb22 = 0, pb23 = 0, pb24 = 0;
};
std::vector<uint8_t> HeaderBytes(Kind kind, const Header& h);

// Header followed by the samples in groups of three: Sa Sb Sc, factor byte (and for kind A the
// oxygen byte). The depth words are given whole (depth in 1/64 bar shifted left by 6, plus
// warning bits). A count that is not a multiple of three ends with a partial group.
std::vector<uint8_t> ProfileBytes(Kind kind, const Header& h, const std::vector<uint16_t>& depths,
                                  uint8_t factorByte, uint8_t o2Byte = 0);
// Depth word of d bar.
uint16_t DepthWord(double bar, int warnings = 0);

// Table files with one value per quantity for every record, so results can be worked by hand.
struct HandTables {
    double realRate = 0.5;
    double fiktRate = 0.5;
    double a = 1.0;
    double b = 1.0;
    double ascentTimePerBar = 0; // time of record r = r / 10 x this
    double cnsPerPoint = 0;      // every CNS entry
    double cns116 = -1000;       // entry 116 when not -1000
};
void WriteHandTables(const QString& folder, const HandTables& t);

} // namespace oldtest
