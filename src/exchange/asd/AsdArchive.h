#pragma once
// The Roamwise CE archive (*.asd): the handheld logbook's serialised document, read and written
// as a pure codec. The reader accepts document versions 0-7 and entry schemas 0-7 and widens
// every entry's dive computer header to the 171-byte form; the writer always writes version 7
// with schema-7 entries. Texts are UTF-16LE both ways.
//
// Every read is bounded: a cut or damaged archive throws ERoamwiseImport naming the step and
// the offset where reading stopped; nothing is read past the end of the bytes.
//
// Plain values. Thread: any.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

class IReadProgress;

// A damaged, cut or unsupported archive; what() is the message the import shows.
class ERoamwiseImport : public std::runtime_error {
public:
    ERoamwiseImport(const QString& message, int step, qint64 offset);
    QString Message() const { return QString::fromUtf8(what()); }
    int Step = 0;      // 0 for the version messages
    qint64 Offset = 0; // where reading stopped, from 0
};

namespace asd {

constexpr int kHeaderSize = 171;
// Files shorter than this hold no archive at all.
constexpr int kMinimumFileSize = 389;
// A text longer than this would not read back in the handheld's own reader.
constexpr int kMaxTextLength = 32767;
// No handheld's logbook comes near this; a larger file is no archive.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
// Older-format entries of schema 0-3 count the dive time from a later epoch.
constexpr std::uint32_t kOlderCounterShift = 378604800;

// The lookup lists of the document, in file order.
enum TLookupList { Suits, Weather, Water, Surface, Underwater, LookupListCount };

struct TMarker {
    std::uint32_t X = 0; // sample index, one sample per 4 seconds
    QString Text;
};

struct TEntry {
    QByteArray Header = QByteArray(kHeaderSize, '\0'); // the widened 171-byte header
    std::uint64_t TimeOffset = 0;
    std::uint8_t EntryFlag = 0;
    double Date = 0; // day number with time of immersion
    QByteArray ProfileData;
    QString Location, Site, Coordinates;
    std::uint32_t Tank1Volume = 0; // millilitres
    QString Tank1Type, Suit;
    std::uint32_t Weight = 0; // grams
    QString Weather, Surface, Water, Underwater;
    std::uint16_t Visibility = 0; // decimetres
    QStringList Buddies, Gear;
    QString Remarks;
    std::uint32_t Tank2Volume = 0, Tank3Volume = 0;
    QString Tank2Type, Tank3Type;
    std::uint16_t MarkerSchema = 7;
    QString MarkerClass = QStringLiteral("CMarker");
    std::vector<TMarker> Markers; // in x order

    std::uint32_t HeaderU32(int offset) const;
    std::uint16_t HeaderU16(int offset) const;
    std::uint8_t HeaderU8(int offset) const;
    void SetHeaderU32(int offset, std::uint32_t value);
    void SetHeaderU16(int offset, std::uint16_t value);
    void SetHeaderU8(int offset, std::uint8_t value);
};

struct TDocument {
    std::uint16_t Version = 7;
    QString DocClass = QStringLiteral("CRoamwiseCEDoc");
    QString Title;
    std::uint32_t FirstDiveNumber = 1;
    std::uint32_t LengthUnit = 0;      // 0 metric, 1 imperial
    std::uint32_t TemperatureUnit = 0; // 0 Celsius, 1 Fahrenheit
    std::uint32_t LastTimeCounter = 0;
    std::uint8_t DocValueC = 0; // versions 0-3
    double DocValueD = 0;       // versions 0-3
    std::uint32_t DiveComputerType = 0;
    std::uint32_t ModelVariant = 0;
    std::uint8_t DocByte1 = 0, DocByte2 = 0; // versions 0-3
    std::uint32_t DiveComputerNumber = 0;
    std::uint32_t HeaderValue35 = 0;
    std::uint32_t DocValueE = 0; // versions 0-3
    std::uint16_t DocValueF = 0; // versions 0-3
    std::uint32_t DocValueA = 0xFFFFFFFFu;
    std::array<QStringList, LookupListCount> Lists;
    std::uint32_t DocValueB = 1;
    std::uint16_t EntrySchema = 7;
    QString EntryClass = QStringLiteral("CLogEntry");
};

struct TArchive {
    TDocument Document;
    std::vector<TEntry> Entries;
};

// Reads a whole archive. `progress`, when given, is moved to the read offset after document
// value A, after the lookup lists and at the start of every entry. Throws ERoamwiseImport; a
// file shorter than kMinimumFileSize fails with step 27.
TArchive ReadArchive(const QByteArray& bytes, IReadProgress* progress = nullptr);

// The archive's bytes in the version-7 form. An archive with entries that would be shorter than
// kMinimumFileSize is padded with zero bytes after its last entry so that it reads back.
QByteArray WriteArchive(const TArchive& archive);

// A text in the archive's form: FF FE FF, the length (one byte below 255, else FF and a word),
// then UTF-16LE. Texts beyond kMaxTextLength are cut there.
QByteArray ArchiveText(const QString& text);

} // namespace asd
