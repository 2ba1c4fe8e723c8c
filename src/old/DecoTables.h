#pragma once
// The four table files of the decompression model and the constant tables.
//
// The files lie in the host program's folder. Names are matched without regard to case.
// `TKeptTables` holds PgREAL.TAB and PgFIKT.TAB for the life of its owner (read once, whole);
// PgASC.TAB and PgDoTox.TAB are loaded anew for each profile.

#include <QString>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace old {

inline constexpr const char* kAscentFile = "PgASC.TAB";
inline constexpr const char* kCnsFile = "PgDoTox.TAB";
inline constexpr const char* kFiktFile = "PgFIKT.TAB";
inline constexpr const char* kRealFile = "PgREAL.TAB";

inline constexpr int kAscentFileSize = 1536; // 128 records of two reals
inline constexpr int kCnsFileSize = 702;     // 117 reals
inline constexpr int kTissueRecordSize = 144;
inline constexpr int kRealFileSize = 8 * 8 * 8 * kTissueRecordSize; // 73,728
inline constexpr int kFiktFileSize = 8 * 8 * kTissueRecordSize;     // 9,216

// A table file that cannot be opened. what() is "<code>:<file name>"; code() the number the
// interface answers (1 ascent, 2 CNS, 4 FIKT, 5 REAL).
class EMissingTabFile : public std::runtime_error {
public:
    EMissingTabFile(int code, const char* fileName);
    int code() const { return m_code; }

private:
    int m_code;
};

// Path of `fileName` in `folder`, matched without regard to case; empty when there is none.
QString FindTableFile(const QString& folder, const QString& fileName);

// Three reals per tissue: the step rate and the tolerance coefficients (a + P / b).
struct TTissueCoefficients {
    double rate = 0;
    double a = 0;
    double b = 0;
};
using TTissueRecord = std::array<TTissueCoefficients, 8>; // tissues 1-8 at [0..7]

// Decodes one 144-byte record.
TTissueRecord DecodeTissueRecord(const uint8_t* record);

struct TAscentEntry {
    double time = 0;     // minutes of a direct ascent to the surface
    double integral = 0; // inert-gas integral above the surface value, bar x minutes
};
using TAscentTable = std::array<TAscentEntry, 128>;
using TCnsTable = std::array<double, 117>;

// Load the whole file; throw EMissingTabFile (1 / 2) when it cannot be opened. A short file
// leaves the missing entries 0.
TAscentTable LoadAscentTable(const QString& folder);
TCnsTable LoadCnsTable(const QString& folder);

class TKeptTables {
public:
    // Opens PgREAL.TAB (code 5 when that fails, before the other is tried), then PgFIKT.TAB
    // (code 4). Nothing is kept unless both open.
    void Open(const QString& folder);
    bool IsOpen() const { return m_open; }
    void Close();

    // Reads the record of the factors (each 0-7) into `record`; a record the file does not hold
    // (tables not open, short file) leaves `record` as it was.
    void ReadRealRecord(int b, int t, int l, TTissueRecord& record) const;
    void ReadFiktRecord(int b, int t, TTissueRecord& record) const;

private:
    std::vector<uint8_t> m_real;
    std::vector<uint8_t> m_fikt;
    bool m_open = false;
};

// Altitude classes 1-4: surface inert-gas pressure and surface pressure, bar. Classes outside
// 1-4 use class 1 (sea level).
struct TAltitude {
    double SurfaceN2;
    double SurfacePressure;
};
const TAltitude& AltitudeOfClass(int range);
int EffectiveAltitudeClass(int range);

// Oxygen fraction x 256 for the kind F oxygen code 0-15.
inline constexpr std::array<uint8_t, 16> O2FractionTable = {53, 56, 61,  67,  72,  77,  82,  87,
                                                            92, 97, 102, 108, 113, 118, 123, 128};

} // namespace old
