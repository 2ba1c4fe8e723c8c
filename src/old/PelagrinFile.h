#pragma once
// Pelagrin logbook files (*.log, *.pgl): the dive record, the collection and their reader, plus the
// small date and time helpers. All values are owned by value; nothing here is shared or locked.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace old {

// Raised when a logbook file or a profile does not hold what its counts and tags promise.
class EPelagrinFormat : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr uint16_t kLogbookTag = 161;
inline constexpr uint16_t kDiveTag = 160;
inline constexpr const char* kInvalidDataformat = "Invalid dataformat";

// One dive, with the widths of the file. 65535 / 32767 in the unsigned / signed 16-bit values mean
// "no value" in a record built without a file.
struct TDiveRec {
    int32_t Date = 0;       // day number, day 0 = 1 January 1600
    uint16_t Immersion = 0; // minutes after midnight
    std::string Location;
    std::string Site;
    uint8_t Range = 0; // altitude class
    uint16_t Interval = 0;
    uint8_t Weather = 0;
    int16_t AirTemp = 0; // 1/100 degree Celsius
    uint8_t Suit = 0;
    int16_t TankSize = 0; // 1/100 litre
    int16_t MaxDepth = 0; // 1/100 metre
    uint16_t DiveTime = 0;
    int16_t MinTemp = 0;  // 1/100 degree Celsius
    uint16_t UsedAir = 0; // 1/100 bar
    uint16_t TypeOfDive = 0;
    uint16_t Activities = 0;
    std::string OtherActivity;
    std::string Buddy;
    std::string Remarks;
    uint16_t Alarms = 0;
    uint16_t DiveNumber = 0;
    int32_t DiveId = 0;
    uint16_t Flags = 0;
    uint8_t Spare1 = 0;
    uint8_t NZDec = 0;
    uint8_t Spare2[4] = {0, 0, 0, 0};
    std::vector<uint8_t> Profile; // the profile bytes; empty when the dive has none

    // The record of a dive built without a file: today's date, the current time, "no value"
    // markers, no texts, no profile.
    static TDiveRec Default();
};

struct TDiveCollection {
    int32_t DiveComputerNumber = 0;
    std::vector<TDiveRec> Dives; // sorted by date and time, renumbered
};

// Result of reading a logbook image. `error` is empty when every record was read; otherwise it
// names the first fault, and `collection` holds the dives read before it (sorted and renumbered).
struct TLogbookRead {
    TDiveCollection collection;
    std::string error;
};

// Reads a whole logbook image. Never reads past `bytes`; never throws for bad data.
TLogbookRead ReadLogbook(std::span<const uint8_t> bytes);

// Reads one dive record at `pos`, advancing it. Throws EPelagrinFormat on a wrong tag or when a
// field, text or profile runs past the end. A profile of more points than a profile takes is
// skipped: the record comes without one.
TDiveRec ReadDiveRec(std::span<const uint8_t> bytes, size_t& pos);

// Profile kinds, from the high nibble of the low byte of `Flags`.
bool IsKindF(const TDiveRec& rec);
bool IsKindA(const TDiveRec& rec);
bool HasType512(const TDiveRec& rec);

bool HasAllBits(uint16_t value, uint16_t mask);
int16_t MinInt16(int16_t a, int16_t b);

// The date correction of the file: years 2000-2049 are stored as 1900-1949.
int32_t CorrectDate(int32_t day);

// 1 when a is later than b, -1 when earlier, 0 when equal (date, then time of day).
int CompareDives(const TDiveRec& a, const TDiveRec& b);
// Stable bubble sort by CompareDives, then numbering from the first file record's DiveNumber.
// Lists of fewer than two records are left alone.
void SortAndRenumber(std::vector<TDiveRec>& dives);

// "h:mm" to minutes; 65535 for "-", empty or anything that is not two whole numbers.
uint16_t HourTextToMinutes(const std::string& text);
// A date text in the system locale's short format (long month names allowed) to a day number;
// today's date when the text is not a date.
int32_t DateTextToDay(const std::string& text);
// Short date format with four-digit years ("dd.MM.yy" -> "dd.MM.yyyy").
std::string WidenShortDateFormat(const std::string& format);

// Day number <-> days since 30 December 1899.
inline double DayToDateValue(int32_t day) {
    return static_cast<double>(day) + 584023.0 - 693594.0;
}

} // namespace old
