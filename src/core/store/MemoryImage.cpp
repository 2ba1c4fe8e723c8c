/*
 * Implements the byte-level side of storing a download. It covers little-endian reads through
 * ByteReader, the model lookups that give block lengths and decoding families, and the walk that
 * splits a memory image into pre-dive blocks and sample streams. It also dates a record from its
 * time counter and keeps the set of dives the logbook already holds. SplitMemoryImage calls
 * ReadDiveRecord at offset 4, then at each record's end, and stops at the first record that fails
 * its checks. TKnownDives fills its three hash sets together in Add, so the exact, pair-only and
 * model 17 lookups see the same dives.
 */
#include "core/store/MemoryImage.h"
#include "models/DiveComputerModels.h"
#include "platform/bytes/ByteReader.h"
#include "platform/time/DateTime.h"

#include <QDateTime>
#include <QTimeZone>
#include <cmath>

namespace {
using platform::bytes::ByteReader;
} // namespace

std::uint8_t ReadU8(const QByteArray& b, qsizetype at) {
    return ByteReader(b).u8(at);
}
std::int8_t ReadI8(const QByteArray& b, qsizetype at) {
    // Signed reads reinterpret the unsigned bits: a byte 0xFF reads as -1.
    return std::int8_t(ReadU8(b, at));
}
std::uint16_t ReadU16(const QByteArray& b, qsizetype at) {
    return ByteReader(b).u16(at);
}
std::int16_t ReadI16(const QByteArray& b, qsizetype at) {
    return std::int16_t(ReadU16(b, at));
}
std::uint32_t ReadU32(const QByteArray& b, qsizetype at) {
    return ByteReader(b).u32(at);
}
std::int32_t ReadI32(const QByteArray& b, qsizetype at) {
    return std::int32_t(ReadU32(b, at));
}

int PreDiveBlockLength(int modelType, int version) {
    return PreDiveBlockLengthOf(modelType, version);
}

std::int64_t DiveComputerTypeOf(const TDCIdent& ident) {
    return StoredDiveComputerType(ident.ModelCode, ident.ModelVariant);
}

int ModelFamilyOf(const TDCIdent& ident) {
    return ModelFamily(std::int32_t(DiveComputerTypeOf(ident)));
}

bool IsSupportedFamily(int family) {
    const TDiveComputerModel* model = FindDiveComputerModel(family);
    return model && model->Supported;
}

std::optional<TDiveRecordSpan> ReadDiveRecord(const QByteArray& image, qsizetype offset,
                                              int blockLength) {
    // Rejects a block shorter than the 8 bytes of marker and length, a negative offset, and an
    // image with no whole block left. Subtracting on the image side keeps offset + blockLength out
    // of the sum.
    if (blockLength < 8 || offset < 0 || image.size() - offset < blockLength)
        return std::nullopt;
    const std::uint32_t length = ReadU32(image, offset + 4);
    // The stored length covers block and stream together. It must be at least the block and fit in
    // what remains; a length equal to the block gives an empty Stream.
    if (ReadU32(image, offset) != DiveRecordMarker || length < std::uint32_t(blockLength) ||
        qsizetype(length) > image.size() - offset)
        return std::nullopt;
    TDiveRecordSpan r;
    r.Offset = offset;
    r.Block = image.mid(offset, blockLength);
    r.Stream = image.mid(offset + blockLength, qsizetype(length) - blockLength);
    return r;
}

std::vector<TDiveRecordSpan> SplitMemoryImage(const QByteArray& image, int blockLength) {
    std::vector<TDiveRecordSpan> out;
    // The walk starts past the image's first four bytes.
    qsizetype p = 4;
    while (auto r = ReadDiveRecord(image, p, blockLength)) {
        p += qsizetype(ReadU32(image, p + 4)); // at least blockLength: the walk always advances
        out.push_back(std::move(*r));
    }
    return out;
}

std::optional<std::uint16_t> BlockMaxDepthCm(const QByteArray& block, int modelType) {
    // A negative offset in the family layout means the block has no depth field.
    const int at = FamilyLayoutOf(modelType).BlockMaxDepthAt;
    if (at < 0)
        return std::nullopt;
    return ReadU16(block, at);
}

double DiveRecordDate(const QByteArray& block, int modelType, const TDatingContext& c) {
    // The counter at offset 8 feeds both dating methods.
    const std::uint32_t counter = ReadU32(block, 8);
    if (FamilyLayoutOf(modelType).DatedByOwnCounter) {
        // For own-counter families the signed byte at 16 adds steps of 1800 half seconds (15
        // minutes); a byte of -4 takes an hour off the counter.
        const std::int64_t s = std::int64_t(counter) + 1800 * std::int64_t(ReadI8(block, 16));
        if (!c.UsePCTime)
            return DateOfTimeCounter(double(s), CounterEpoch);
        // The local offset in whole quarter hours (halves to even).
        const double q = 15.0 * std::nearbyint(double(c.UtcOffsetMinutes) / 15.0);
        // PC time, plus the dive's counter, minus the device clock at read-out gives the dive's
        // moment in local time, shifted back by the rounded offset. An offset of 125 min rounds to
        // 120, taking off 120/1440 of a day.
        return c.PCTime + double(s) / HalfSecondsPerDay - q / 1440.0 -
               double(c.Ident.DeviceClock) / HalfSecondsPerDay;
    }
    // Other families count back from the device clock. With clock 10 and counter 0xFFFFFFF6 the
    // wrap gives 20 half seconds, so the dive lies 10 s before PC time.
    const std::uint32_t ago = c.Ident.DeviceClock - counter; // unsigned 32-bit difference
    return c.PCTime - double(ago) / HalfSecondsPerDay;
}

int LocalUtcOffsetMinutes() {
    // offsetFromUtc is in seconds; the division truncates to whole minutes.
    return QDateTime::currentDateTime().offsetFromUtc() / 60;
}

void TKnownDives::Add(std::uint32_t counter, std::uint32_t number, std::int64_t type) {
    // The counter fills the high 32 bits and the number the low ones, so each pair maps to one
    // 64-bit key.
    const std::uint64_t pair = std::uint64_t(counter) << 32 | number;
    // All sets are filled here, so the pair-only and model 17 lookups see every dive added.
    m_keys.insert({counter, number, type});
    m_pairs.insert(pair);
    // IsModel17Type tests type % 4096, so model 17 of any variant lands in this set.
    if (IsModel17Type(type))
        m_model17Pairs.insert(pair);
}

bool TKnownDives::IsKnownDive(std::uint32_t counter, std::uint32_t number,
                              std::int64_t type) const {
    // The exact key of counter, number and type is checked first.
    if (m_keys.count({counter, number, type}) != 0)
        return true;
    // Types other than model 17 have no fallback: only the exact key counts.
    if (!IsModel17Type(type))
        return false;
    // Type 17 alone names no variant: it matches the model 17 of every variant.
    return m_keys.count({counter, number, 17}) != 0 ||
           (type == 17 && m_model17Pairs.count(std::uint64_t(counter) << 32 | number) != 0);
}

bool TKnownDives::IsKnownDive(std::uint32_t counter, std::uint32_t number) const {
    // Ignores the computer type; this serves dives rebuilt from handheld records.
    return m_pairs.count(std::uint64_t(counter) << 32 | number) != 0;
}

void TKnownDives::AddWithoutCounter(std::uint32_t number, std::int64_t type,
                                    std::int64_t immersion) {
    // An ordered set of (number, type, immersion); adding the same triple twice keeps one entry.
    m_withoutCounter.insert({number, type, immersion});
}

bool TKnownDives::IsKnownWithoutCounter(std::uint32_t number, std::int64_t type,
                                        std::int64_t immersion) const {
    return m_withoutCounter.count({number, type, immersion}) != 0;
}
