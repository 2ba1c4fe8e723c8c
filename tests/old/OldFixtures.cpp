/*
 * Serializes test inputs into the byte layouts that the logbook reader and the calculation take.
 * Integers are little-endian, texts carry a one-byte length, and reals are 6-byte values; only
 * profile samples are big-endian. LogbookBytes puts a 12-byte head before one DiveRecordBytes
 * block per dive. ProfileBytes starts from HeaderBytes and adds a factor byte, and for kind A an
 * oxygen byte, after every third sample. WriteHandTables fills four table files with the same
 * values in every record and throws if one cannot be written.
 */
#include "OldFixtures.h"

#include "old/DecoTables.h"
#include "old/Real48.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <cmath>

namespace oldtest {
namespace {

// Appends only the low byte; wider values lose their upper bits.
void u8(std::vector<uint8_t>& v, unsigned x) {
    v.push_back(static_cast<uint8_t>(x));
}
// Low byte first: 0x1234 is written as 0x34, then 0x12. u32 likewise writes its low half first.
void u16(std::vector<uint8_t>& v, unsigned x) {
    u8(v, x & 0xFF);
    u8(v, (x >> 8) & 0xFF);
}
void u32(std::vector<uint8_t>& v, uint32_t x) {
    u16(v, x & 0xFFFF);
    u16(v, x >> 16);
}
// A one-byte length followed by the raw bytes, so a text holds at most 255 bytes, as Remarks does
// in the reader test.
void str(std::vector<uint8_t>& v, const std::string& s) {
    u8(v, static_cast<unsigned>(s.size()));
    v.insert(v.end(), s.begin(), s.end());
}
// Six bytes from Real48Encode, the encoding that the Real48 tests check byte by byte.
void real(std::vector<uint8_t>& v, double x) {
    uint8_t b[6];
    old::Real48Encode(x, std::span<uint8_t, 6>(b, 6));
    v.insert(v.end(), b, b + 6);
}
// Throws runtime_error when the file cannot be opened; QFile closes it when f leaves scope.
void writeFile(const QString& path, const std::vector<uint8_t>& data) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    f.write(reinterpret_cast<const char*>(data.data()), qint64(data.size()));
}

} // namespace

int32_t Day(int year, int month, int day) {
    return static_cast<int32_t>(QDate(1600, 1, 1).daysTo(QDate(year, month, day)));
}

// Fields go out in the order that ReadsEveryField reads back. The date is a raw 32-bit day number
// with no century correction, and signed fields are 16-bit two's complement, so AirTemp -512
// becomes 0xFE00. Last come a 16-bit profile length and the profile bytes.
std::vector<uint8_t> DiveRecordBytes(const old::TDiveRec& r, uint16_t tag) {
    std::vector<uint8_t> v;
    u16(v, tag);
    u32(v, static_cast<uint32_t>(r.Date));
    u16(v, r.Immersion);
    str(v, r.Location);
    str(v, r.Site);
    u8(v, r.Range);
    u16(v, r.Interval);
    u8(v, r.Weather);
    u16(v, static_cast<uint16_t>(r.AirTemp));
    u8(v, r.Suit);
    u16(v, static_cast<uint16_t>(r.TankSize));
    u16(v, static_cast<uint16_t>(r.MaxDepth));
    u16(v, r.DiveTime);
    u16(v, static_cast<uint16_t>(r.MinTemp));
    u16(v, r.UsedAir);
    u16(v, r.TypeOfDive);
    u16(v, r.Activities);
    str(v, r.OtherActivity);
    str(v, r.Buddy);
    str(v, r.Remarks);
    u16(v, r.Alarms);
    u16(v, r.DiveNumber);
    u32(v, static_cast<uint32_t>(r.DiveId));
    u16(v, r.Flags);
    u8(v, r.Spare1);
    u8(v, r.NZDec);
    for (uint8_t b : r.Spare2)
        u8(v, b);
    u16(v, static_cast<unsigned>(r.Profile.size()));
    v.insert(v.end(), r.Profile.begin(), r.Profile.end());
    return v;
}

// The head is 12 bytes: the tag, the dive-computer number in 32 bits, a 16-bit dive count at
// offset 6 and four more bytes. Tests add 12 to find record offsets.
std::vector<uint8_t> LogbookBytes(int32_t diveComputer, const std::vector<old::TDiveRec>& dives) {
    std::vector<uint8_t> v;
    u16(v, old::kLogbookTag);
    u32(v, static_cast<uint32_t>(diveComputer));
    u16(v, static_cast<unsigned>(dives.size()));
    u32(v, 0xDEADBEEF);
    for (const auto& d : dives) {
        const auto rec = DiveRecordBytes(d);
        v.insert(v.end(), rec.begin(), rec.end());
    }
    return v;
}

uint16_t FlagsOf(Kind kind) {
    return kind == Kind::F ? 0xF0 : kind == Kind::A ? 0xA0 : 0x10;
}

std::vector<uint8_t> HeaderBytes(Kind kind, const Header& h) {
    std::vector<uint8_t> v;
    u8(v, h.surfaceTempRaw);
    // pn is stored in 1/4096 bar, the same value in all eight words; 0.7 gives lround(2867.2) =
    // 2867.
    const unsigned pn = static_cast<unsigned>(std::lround(h.pn * 4096));
    for (int i = 0; i < 8; ++i)
        u16(v, pn);
    // The 12-bit raws are split: low bytes go to pb17, pb19 and pb20, and bits 8 to 11 become
    // nibbles of pb18 (bintart high, shunt low) and pb21 (skinT high, t0 low). For example,
    // bintart 0xFFF gives pb17 0xFF and a high nibble of 0xF in pb18.
    u8(v, h.bintartRaw & 0xFF);                                       // pb17
    u8(v, ((h.bintartRaw >> 4) & 0xF0) | ((h.shuntRaw >> 8) & 0x0F)); // pb18
    u8(v, h.shuntRaw & 0xFF);                                         // pb19
    u8(v, h.skinTRaw & 0xFF);                                         // pb20
    u8(v, ((h.skinTRaw >> 4) & 0xF0) | (h.t0 & 0x0F));                // pb21
    // Kinds F and A add pb22 and pb23, and A also adds pb24, so headers are 22, 24 or 25 bytes
    // long.
    if (kind != Kind::Plain) {
        u8(v, h.pb22);
        u8(v, h.pb23);
    }
    if (kind == Kind::A)
        u8(v, h.pb24);
    return v;
}

std::vector<uint8_t> ProfileBytes(Kind kind, const Header& h, const std::vector<uint16_t>& depths,
                                  uint8_t factorByte, uint8_t o2Byte) {
    std::vector<uint8_t> v = HeaderBytes(kind, h);
    for (size_t i = 0; i < depths.size(); ++i) {
        v.push_back(static_cast<uint8_t>(depths[i] >> 8)); // samples are big-endian
        v.push_back(static_cast<uint8_t>(depths[i] & 0xFF));
        // Each third sample is followed by the group's factor byte, plus the oxygen byte for kind
        // A. A trailing partial group gets neither, so nine plain samples make 22 + 18 + 3 = 43
        // bytes.
        if (i % 3 == 2) {
            v.push_back(factorByte);
            if (kind == Kind::A)
                v.push_back(o2Byte);
        }
    }
    return v;
}

uint16_t DepthWord(double bar, int warnings) {
    // 3 bar is 192 sixty-fourths, shifted to 0x3000, and warning 8 makes it 0x3008. Only six
    // warning bits are kept.
    return static_cast<uint16_t>((std::lround(bar * 64) << 6) | (warnings & 0x3F));
}

void WriteHandTables(const QString& folder, const HandTables& t) {
    std::vector<uint8_t> ascent;
    // 128 ascent records of two reals each. For example, r = 20 with 3 minutes per bar gives 6
    // minutes and 0.79296875 × 2 × 6 / 2 ≈ 4.76.
    for (int r = 0; r < 128; ++r) {
        const double minutes = r / 10.0 * t.ascentTimePerBar;
        real(ascent, minutes);
        real(ascent, 0.79296875 * (r / 10.0) * minutes / 2);
    }
    std::vector<uint8_t> cns;
    // 117 CNS entries. When cns116 is -1000, entry 116 takes cnsPerPoint like the others.
    for (int i = 0; i < 117; ++i)
        real(cns, i == 116 && t.cns116 != -1000 ? t.cns116 : t.cnsPerPoint);
    std::vector<uint8_t> record;
    // One record holds eight (rate, a, b) triples. The real file repeats it 512 times; the fikt
    // file uses fiktRate and repeats it 64 times.
    for (int k = 0; k < 8; ++k) {
        real(record, t.realRate);
        real(record, t.a);
        real(record, t.b);
    }
    std::vector<uint8_t> fiktRecord;
    for (int k = 0; k < 8; ++k) {
        real(fiktRecord, t.fiktRate);
        real(fiktRecord, t.a);
        real(fiktRecord, t.b);
    }
    std::vector<uint8_t> realFile, fiktFile;
    for (int i = 0; i < 512; ++i)
        realFile.insert(realFile.end(), record.begin(), record.end());
    for (int i = 0; i < 64; ++i)
        fiktFile.insert(fiktFile.end(), fiktRecord.begin(), fiktRecord.end());
    const QDir dir(folder);
    writeFile(dir.filePath(old::kAscentFile), ascent);
    writeFile(dir.filePath(old::kCnsFile), cns);
    writeFile(dir.filePath(old::kRealFile), realFile);
    writeFile(dir.filePath(old::kFiktFile), fiktFile);
}

} // namespace oldtest
