/*
 * Finds the model's table files in a folder without regard to case, reads them as raw bytes, and
 * decodes six-byte reals at fixed offsets into tissue records, the ascent table and the CNS table.
 * TKeptTables reads REAL and FIKT whole and keeps them, and each ReadRealRecord or ReadFiktRecord
 * call then decodes one 144-byte record at an offset built from the factors. A file that cannot be
 * opened throws EMissingTabFile with the interface's code. A short file leaves table entries at 0
 * and leaves a requested record unchanged.
 */
#include "old/DecoTables.h"

#include "old/Real48.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace old {
namespace {

std::string missingMessage(int code, const char* fileName) {
    return std::to_string(code) + ":" + fileName;
}

// Reads at most `limit` bytes of the table file; throws EMissingTabFile when it cannot be opened.
std::vector<uint8_t> readTable(const QString& folder, const char* fileName, int code, int limit) {
    // An empty path means no match, and the check short-circuits before open() is tried.
    const QString path = FindTableFile(folder, QString::fromLatin1(fileName));
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw EMissingTabFile(code, fileName);
    // At most `limit` bytes are kept, so anything past the table's size is ignored; a shorter file
    // yields fewer bytes, and realAt handles that.
    const QByteArray data = file.read(limit);
    return std::vector<uint8_t>(data.begin(), data.end());
}

// A real that would run past the end reads as 0.0, which is how a short file leaves its missing
// entries at 0.
double realAt(const std::vector<uint8_t>& data, size_t offset) {
    if (offset + 6 > data.size())
        return 0.0;
    return Real48Decode(std::span<const uint8_t, 6>(data.data() + offset, 6));
}

constexpr std::array<TAltitude, 4> AltitudeTable = {{
    {0.68359375, 0.921875},
    {0.609375, 0.828125},
    {0.5390625, 0.73828125},
    {0.4453125, 0.62109375},
}};

} // namespace

EMissingTabFile::EMissingTabFile(int code, const char* fileName)
    : std::runtime_error(missingMessage(code, fileName)), m_code(code) {}

QString FindTableFile(const QString& folder, const QString& fileName) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return {};
    // The exact name is tried first; only when it is absent are all files, hidden ones included,
    // compared without regard to case.
    if (QFileInfo(dir.filePath(fileName)).isFile())
        return dir.filePath(fileName);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

TTissueRecord DecodeTissueRecord(const uint8_t* record) {
    TTissueRecord r;
    for (int k = 0; k < 8; ++k) {
        // Each tissue takes 18 bytes (three reals: rate, a, b), so 8 tissues fill the 144-byte
        // record.
        const uint8_t* p = record + 18 * k;
        r[k].rate = Real48Decode(std::span<const uint8_t, 6>(p, 6));
        r[k].a = Real48Decode(std::span<const uint8_t, 6>(p + 6, 6));
        r[k].b = Real48Decode(std::span<const uint8_t, 6>(p + 12, 6));
    }
    return r;
}

TAscentTable LoadAscentTable(const QString& folder) {
    const auto data = readTable(folder, kAscentFile, 1, kAscentFileSize);
    TAscentTable table{};
    for (size_t r = 0; r < table.size(); ++r) {
        // Each ascent record is 12 bytes, time then integral, so 128 records span kAscentFileSize
        // (1536).
        table[r].time = realAt(data, r * 12);
        table[r].integral = realAt(data, r * 12 + 6);
    }
    return table;
}

TCnsTable LoadCnsTable(const QString& folder) {
    const auto data = readTable(folder, kCnsFile, 2, kCnsFileSize);
    TCnsTable table{};
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = realAt(data, i * 6);
    return table;
}

void TKeptTables::Open(const QString& folder) {
    // Close() runs first, and both files are read into locals before either is stored. A throw
    // from the FIKT read therefore leaves the object closed and empty.
    Close();
    auto real = readTable(folder, kRealFile, 5, kRealFileSize);
    auto fikt = readTable(folder, kFiktFile, 4, kFiktFileSize);
    m_real = std::move(real);
    m_fikt = std::move(fikt);
    m_open = true;
}

void TKeptTables::Close() {
    m_real.clear();
    m_fikt.clear();
    m_open = false;
}

void TKeptTables::ReadRealRecord(int b, int t, int l, TTissueRecord& record) const {
    // Masking keeps each factor in 0-7, so the largest offset is 7*9216 + 7*1152 + 7*144 = 73584,
    // and the record then ends exactly at 73728. Example: b=2, t=3, l=1 gives 18432 + 3456 + 144 =
    // 22032.
    const size_t offset = size_t(b & 7) * 9216 + size_t(t & 7) * 1152 + size_t(l & 7) * 144;
    if (m_open && offset + kTissueRecordSize <= m_real.size())
        record = DecodeTissueRecord(m_real.data() + offset);
}

void TKeptTables::ReadFiktRecord(int b, int t, TTissueRecord& record) const {
    // With the masks, the largest offset is 7*1152 + 7*144 = 9072, and the record ends at 9216.
    const size_t offset = size_t(b & 7) * 1152 + size_t(t & 7) * 144;
    if (m_open && offset + kTissueRecordSize <= m_fikt.size())
        record = DecodeTissueRecord(m_fikt.data() + offset);
}

int EffectiveAltitudeClass(int range) {
    // Examples: 0 and 5 both give class 1; 3 gives 3.
    return range >= 1 && range <= 4 ? range : 1;
}

const TAltitude& AltitudeOfClass(int range) {
    return AltitudeTable[EffectiveAltitudeClass(range) - 1];
}

} // namespace old
