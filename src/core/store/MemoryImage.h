#pragma once
// The dive computer's memory image and its dive records: block lengths by model type, the walk
// over the records, dates from the computers' time counters and the known-dive list.
// Pure functions over bytes; every read is checked against the bytes present (short data reads
// as 0). Thread: any.

#include "core/store/DCIdent.h"

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_set>
#include <vector>

inline constexpr std::uint32_t DiveRecordMarker = 0x5A5AA5A5u;
inline constexpr int ImportVersion = 255; // software version that marks an import

// Little-endian reads at an offset; 0 when the value does not lie wholly inside the bytes.
std::uint8_t ReadU8(const QByteArray& b, qsizetype at);
std::int8_t ReadI8(const QByteArray& b, qsizetype at);
std::uint16_t ReadU16(const QByteArray& b, qsizetype at);
std::int16_t ReadI16(const QByteArray& b, qsizetype at);
std::uint32_t ReadU32(const QByteArray& b, qsizetype at);
std::int32_t ReadI32(const QByteArray& b, qsizetype at);

// Pre-dive block length of a model type; software version 9 or lower gives 124 for type 24
// (an import, version 255, always 132). 0 for a type without a known layout.
int PreDiveBlockLength(int modelType, int version = ImportVersion);

// The decoding family: the model type, or the variant for model type 17.
int ModelFamilyOf(const TDCIdent& ident);
bool IsSupportedFamily(int family);

// One record found by the walk.
struct TDiveRecordSpan {
    qsizetype Offset = 0;
    QByteArray Block;  // the pre-dive block
    QByteArray Stream; // the sample stream
};

// Reads the record at `offset` with block length `blockLength`; empty when the marker is wrong,
// the record does not fit in the image or is shorter than its block. A record that is its block
// alone (a dive without samples) is read, also at the image's end.
std::optional<TDiveRecordSpan> ReadDiveRecord(const QByteArray& image, qsizetype offset,
                                              int blockLength);

// Walks the whole image with one block length (a download): the records up to the first bad one.
std::vector<TDiveRecordSpan> SplitMemoryImage(const QByteArray& image, int blockLength);

// Maximum depth in cm as the block gives it for the type (offset 18 for 16, 20, 24, 28; 22 for
// 17-19); empty for other types.
std::optional<std::uint16_t> BlockMaxDepthCm(const QByteArray& block, int modelType);

// What dating needs besides the block.
struct TDatingContext {
    TDCIdent Ident;
    double PCTime = 0;        // PC time when DeviceClock was read
    bool UsePCTime = false;   // the transfer option for model types 17-19
    int UtcOffsetMinutes = 0; // local time minus UTC, minutes
};

// The dive's date (day number with time of day) from its block.
double DiveRecordDate(const QByteArray& block, int modelType, const TDatingContext& c);

// The local offset from UTC now, in minutes.
int LocalUtcOffsetMinutes();

// Dives the logbook holds when a store begins. A dive read from a computer is known by its
// computer's serial number, its type with the variant (as stored, type + variant x 4096) and its
// time counter: two computers may share a serial number, and their counters run on clocks of
// their own. A model 17 stored as type 17 alone (software that did not read its variant) is the
// same computer whatever variant another download of it reads. A dive rebuilt from a handheld
// record carries no type of its computer and is known by counter and number alone. A dive without
// counter (entered by hand, from a handheld) is known by its computer and its moment of immersion.
class TKnownDives {
public:
    void Add(std::uint32_t counter, std::uint32_t number, std::int64_t type);
    bool IsKnownDive(std::uint32_t counter, std::uint32_t number, std::int64_t type) const;
    bool IsKnownDive(std::uint32_t counter, std::uint32_t number) const;
    // Immersion in half seconds since 30 December 1899.
    void AddWithoutCounter(std::uint32_t number, std::int64_t type, std::int64_t immersion);
    bool IsKnownWithoutCounter(std::uint32_t number, std::int64_t type,
                               std::int64_t immersion) const;
    std::size_t size() const { return m_keys.size(); }

private:
    struct TKey {
        std::uint32_t Counter, Number;
        std::int64_t Type;
        bool operator==(const TKey&) const = default;
    };
    struct THash {
        std::size_t operator()(const TKey& k) const {
            return std::hash<std::uint64_t>()(std::uint64_t(k.Counter) << 32 | k.Number) ^
                   std::hash<std::int64_t>()(k.Type) * 31;
        }
    };
    std::unordered_set<TKey, THash> m_keys;
    std::unordered_set<std::uint64_t> m_pairs;        // counter and number
    std::unordered_set<std::uint64_t> m_model17Pairs; // the same, of model 17 of any variant
    std::set<std::tuple<std::uint32_t, std::int64_t, std::int64_t>> m_withoutCounter;
};

// Whether a stored computer type is a model 17, of any variant or of none read.
inline bool IsModel17Type(std::int64_t type) {
    return type % 4096 == 17;
}
