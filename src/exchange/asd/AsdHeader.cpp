/*
 * Converts an entry's fixed header, as stored for entry schemas 0-7, into the 171-byte schema-7
 * layout. Fields that older schemas kept in the document are filled in from the document, and
 * fields added later get defaults. All values are little-endian; the small helpers read and write
 * them in place and copy raw spans as given, so raw must hold as many bytes as HeaderBytesOfSchema
 * names for its schema.
 */
#include "exchange/asd/AsdHeader.h"

#include <cstring>

namespace asd {

namespace {

void PutU32(QByteArray& h, int offset, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        h[offset + i] = char((v >> (8 * i)) & 0xFF);
}

void PutU16(QByteArray& h, int offset, std::uint16_t v) {
    h[offset] = char(v & 0xFF);
    h[offset + 1] = char(v >> 8);
}

std::uint16_t GetU16(const QByteArray& h, int offset) {
    return std::uint16_t(std::uint8_t(h[offset]) | (std::uint8_t(h[offset + 1]) << 8));
}

std::uint32_t GetU32(const QByteArray& h, int offset) {
    return std::uint32_t(GetU16(h, offset)) | (std::uint32_t(GetU16(h, offset + 2)) << 16);
}

void Copy(QByteArray& h, int to, const QByteArray& raw, int from, int count) {
    std::memcpy(h.data() + to, raw.constData() + from, std::size_t(count));
}

// The fields schema 5 added at 162-170: a computer without them shows these defaults.
void FillSchema5Tail(QByteArray& h) {
    h[162] = h[163] = h[164] = 0;
    h[165] = char(180);
    h[166] = char(100);
    PutU32(h, 167, 0);
}

// The fields schema 4 added at 157-161 repeat older ones.
void FillSchema4Tail(QByteArray& h) {
    h[157] = h[41];
    PutU16(h, 158, 0);
    PutU16(h, 160, GetU16(h, 46));
    FillSchema5Tail(h);
}

} // namespace

// Any schema other than 4-7, including 0-3, takes the 130-byte form.
int HeaderBytesOfSchema(int schema) {
    switch (schema) {
    case 7:
        return 171;
    case 6:
        return 167;
    case 5:
        return 158;
    case 4:
        return 153;
    default:
        return 130;
    }
}

QByteArray WidenHeader(const QByteArray& raw, int schema, const TDocument& document) {
    QByteArray h(kHeaderSize, '\0');
    if (schema >= 7)
        return raw.left(kHeaderSize);
    if (schema >= 4) {
        // Schemas 4-6 lack the model variant: their first 4 bytes stay, the variant goes to 4-7
        // and the rest moves up by 4. Schema 6's 167 bytes fill exactly 0-170, schema 5's end at
        // 161 and schema 4's at 156, so only the tails are filled after them.
        Copy(h, 0, raw, 0, 4);
        PutU32(h, 4, document.ModelVariant);
        const int rest = HeaderBytesOfSchema(schema) - 4;
        Copy(h, 8, raw, 4, rest);
        if (schema == 5)
            FillSchema5Tail(h);
        else if (schema == 4)
            FillSchema4Tail(h);
        return h;
    }
    // Schemas 0-3 keep the computer's type, variant and number in the document, so these three
    // come first. Raw bytes 0-11 land at 12-23 and raw 12-129 at 39-156, which leaves 24-27 and
    // 29-34 zero.
    PutU32(h, 0, document.DiveComputerType);
    PutU32(h, 4, document.ModelVariant);
    PutU32(h, 8, document.DiveComputerNumber);
    Copy(h, 12, raw, 0, 12);
    Copy(h, 39, raw, 12, 118);
    h[28] = 1;
    PutU32(h, 35, document.HeaderValue35);
    // The tail fill must come after the copies, because it repeats bytes 41 and 46-47, which by
    // then hold raw bytes 2 and 7-8.
    FillSchema4Tail(h);
    // The shift is added to the word at 16, which came from raw bytes 4-7.
    if (document.DiveComputerType >= 256)
        PutU32(h, 16, GetU32(h, 16) + kOlderCounterShift);
    return h;
}

} // namespace asd
