/*
 * Maps a dive's entry header to and from the pre-dive block a family of dive computers writes,
 * using the single table kRows: each row names a header field with its width and, for each layout
 * column, where and in what form that field lies in the block. RebuildLogImage walks the table
 * from header to block and then appends the profile; HeaderFromBlock walks it from block to
 * header. A type is usable only when its model reports its own code and has a block length, and
 * its layout names a column. The 32 tissue bytes sit at header offset 94 and at the block's end.
 */
#include "exchange/roamwise/LogImage.h"

#include "exchange/asd/AsdArchive.h"
#include "models/DiveComputerModels.h"
#include "platform/bytes/ByteReader.h"

#include <cstring>

namespace roamwise {

namespace {

// How a header field lies in a family's block: its offset (-1 none) and form.
//   '=' same width as the header field; 'b' one block byte (the field's low byte);
//   'w' a byte field widened to a block word; 'W' a dword field as a block word.
struct TCell {
    // -1 means this family's block does not carry the field, so both directions skip it.
    short At = -1;
    char Form = '=';
};

// Header field and its block place per family; the layout names a family's column.
struct TRow {
    // Offset of the field in the entry header.
    short Header;
    // Width in bytes of the header field; a '=' cell has the same width in the block.
    short Width;
    // Indexed by the family's layout column, 0 to 5.
    TCell Cells[6];
};

// The empty cell: At stays -1.
constexpr TCell _{};
// A cell whose block field has the header field's own width, whatever that width is.
constexpr TCell W(short at) {
    return {at, '='};
}
// A one-byte block cell; only the low byte of the header field goes into it.
constexpr TCell B(short at) {
    return {at, 'b'};
}

// Example: the row {44, 2, ...} puts the two-byte header field at 44 at block offset 20 for
// columns 0 to 2, at 24 for column 3, and at 26 for columns 4 and 5.
constexpr TRow kRows[] = {
    {16, 4, {W(8), W(8), W(8), W(8), W(8), W(8)}},
    {20, 4, {W(12), W(12), W(12), W(12), W(12), W(12)}},
    {24, 4, {_, _, _, B(16), B(16), B(16)}},
    {28, 1, {_, _, _, B(17), B(17), B(17)}},
    {29, 1, {_, _, _, B(19), B(37), B(19)}},
    {30, 2, {_, _, _, W(28), W(32), W(32)}},
    {32, 1, {_, _, _, B(33), B(39), B(63)}},
    {33, 2, {_, _, _, W(46), W(54), W(80)}},
    {35, 4, {_, _, _, W(56), W(64), W(100)}},
    {39, 2, {B(16), B(16), B(16), W(20), W(20), W(20)}},
    {41, 1, {B(17), B(17), B(17), B(18), B(18), B(18)}},
    {42, 2, {W(18), W(18), W(18), W(22), W(22), W(22)}},
    {44, 2, {W(20), W(20), W(20), W(24), W(26), W(26)}},
    {46, 2, {W(22), W(22), W(22), W(26), W(30), W(30)}},
    {48, 2, {W(24), W(24), W(28), W(30), B(34), W(44)}},
    {50, 2, {W(26), W(26), W(24), W(34), W(40), W(38)}},
    {52, 2, {W(28), W(28), W(26), W(36), W(42), W(40)}},
    {54, 2, {_, W(30), W(34), _, _, W(56)}},
    {56, 2, {_, W(32), W(36), _, _, W(50)}},
    {58, 2, {W(30), W(42), W(56), W(38), W(44), W(42)}},
    {60, 2, {W(32), W(44), W(58), W(40), _, _}},
    {62, 2, {W(34), W(34), W(48), W(44), W(52), W(78)}},
    {64, 2, {_, W(36), W(50), _, _, W(82)}},
    {66, 2, {_, W(38), W(52), _, _, W(84)}},
    {68, 2, {_, W(40), W(54), _, _, W(86)}},
    {70, 2, {W(36), W(46), W(78), W(60), W(68), W(104)}},
    {72, 2, {W(38), W(48), W(80), W(48), W(56), W(88)}},
    {74, 2, {W(40), W(50), W(82), W(50), W(58), W(90)}},
    {76, 2, {W(42), W(52), W(84), W(62), W(70), W(106)}},
    {78, 2, {W(44), W(54), W(86), W(64), W(72), W(108)}},
    {80, 2, {W(46), W(56), W(88), W(66), W(74), W(110)}},
    {82, 4, {{48, 'W'}, {58, 'W'}, {90, 'W'}, W(52), W(60), W(92)}},
    {86, 4, {W(52), W(60), W(92), W(68), W(76), W(112)}},
    {90, 4, {W(56), W(64), W(96), W(72), W(80), W(116)}},
    {126, 1, {_, _, {46, 'w'}, B(32), B(38), B(62)}},
    {129, 2, {_, _, W(30), _, B(35), W(46)}},
    {131, 2, {_, _, W(32), _, B(36), W(48)}},
    {133, 2, {_, _, W(38), _, _, W(58)}},
    {135, 2, {_, _, W(40), _, _, W(52)}},
    {137, 2, {_, _, W(42), _, _, W(60)}},
    {139, 2, {_, _, W(44), _, _, W(54)}},
    {141, 2, {_, _, W(60), _, _, _}},
    {143, 2, {_, _, W(62), _, _, _}},
    {145, 2, {_, _, W(64), W(42), W(46), W(66)}},
    {147, 2, {_, _, W(66), _, W(48), W(68)}},
    {149, 2, {_, _, W(68), _, W(50), W(70)}},
    {151, 2, {_, _, W(70), _, _, W(72)}},
    {153, 2, {_, _, W(72), _, _, W(74)}},
    {155, 2, {_, _, W(74), _, _, W(76)}},
    {157, 1, {_, _, _, _, B(19), B(37)}},
    {158, 2, {_, _, _, _, W(24), W(24)}},
    {160, 2, {_, _, _, _, W(28), W(28)}},
    {162, 1, {_, _, _, _, _, B(34)}},
    {163, 1, {_, _, _, _, _, B(35)}},
    {164, 1, {_, _, _, _, _, B(36)}},
    {165, 1, {_, _, _, _, _, B(64)}},
    {166, 1, {_, _, _, _, _, B(65)}},
    {167, 4, {_, _, _, _, _, W(96)}},
};

// Header offset of the tissue bytes.
constexpr int kTissueHeader = 94;
constexpr int kTissueBytes = 32;

// The table's column of a family, -1 for none.
int ColumnOf(unsigned type) {
    // Types above 0xFF, such as older-format types with 256 added, get no column and so can never
    // be rebuilt.
    return type <= 0xFF ? FamilyLayoutOf(int(type)).LogHeaderColumn : -1;
}

// Bytes that would land past the end of b are dropped, so a field reaching beyond a short block or
// header is cut off there.
void Put(QByteArray& b, int at, int width, std::uint32_t v) {
    for (int i = 0; i < width && at + i < b.size(); ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Width in the block of a field in the form of a cell.
int BlockWidth(const TRow& row, const TCell& cell) {
    // 'w' widens a one-byte header field (row 126) to two block bytes; 'W' keeps only the low word
    // of a four-byte header field.
    switch (cell.Form) {
    case 'b':
        return 1;
    case 'w':
    case 'W':
        return 2;
    default:
        return row.Width;
    }
}

} // namespace

int BlockSizeOfType(unsigned type) {
    // Only the models that report their own code write these records.
    const TDiveComputerModel* model = type <= 0xFF ? FindDiveComputerModel(int(type)) : nullptr;
    // 0 for a type above 0xFF, an unknown model, or a model that does not report its own code.
    return model && model->ReportedCode ? model->BlockLength : 0;
}

bool CanRebuild(unsigned type) {
    return BlockSizeOfType(type) > 0 && ColumnOf(type) >= 0;
}

QByteArray RebuildLogImage(const QByteArray& header, const QByteArray& profile) {
    const platform::bytes::ByteReader h(header);
    // The type is the header's first dword, so an older-format header, whose type has 256 added,
    // fails the check below.
    const unsigned type = h.u32(0);
    const int size = BlockSizeOfType(type);
    const int column = ColumnOf(type);
    if (!CanRebuild(type))
        throw ERoamwiseImport(
            QStringLiteral("This version of Fathomlog does not support your dive computer model: "
                           "%1.")
                .arg(
                    QString::number(type & 0xFF, 16).rightJustified(2, QLatin1Char('0')).toUpper()),
            0, 0);
    // A zero-filled block, so that every byte no cell writes stays 0.
    QByteArray block(size, '\0');
    // The fixed first dword, then the length of the whole record (block plus profile) at offset 4.
    Put(block, 0, 4, 0x5A5AA5A5u);
    Put(block, 4, 4, std::uint32_t(size + profile.size()));
    // Copies each header field into the block in its cell's form; the header reader takes
    // row.Width bytes even when the cell keeps fewer.
    for (const TRow& row : kRows) {
        const TCell& cell = row.Cells[column];
        if (cell.At >= 0)
            Put(block, cell.At, BlockWidth(row, cell), h.uint(row.Header, std::size_t(row.Width)));
    }
    // Written after the table, so the fill word overrides any cell at the same offset.
    if (const int at = FamilyLayoutOf(int(type)).LogFillWordAt; at >= 0)
        Put(block, at, 2, 0xFFFF);
    // Copied only when the header holds all 32 bytes at 94; they fill the last 32 bytes of the
    // block.
    if (h.has(kTissueHeader, kTissueBytes))
        std::memcpy(block.data() + size - kTissueBytes, header.constData() + kTissueHeader,
                    kTissueBytes);
    return block + profile;
}

void HeaderFromBlock(const QByteArray& block, unsigned type, QByteArray& header) {
    const int size = BlockSizeOfType(type);
    const int column = ColumnOf(type);
    if (size == 0 || column < 0)
        return;
    // Grows a short header so that every field the table writes lies inside it; without this, Put
    // would drop those fields.
    if (header.size() < asd::kHeaderSize)
        header.append(QByteArray(asd::kHeaderSize - header.size(), '\0'));
    const platform::bytes::ByteReader b(block);
    for (const TRow& row : kRows) {
        const TCell& cell = row.Cells[column];
        if (cell.At < 0)
            continue;
        // Bytes past the end of a short block read as 0.
        std::uint32_t v = b.uint(cell.At, std::size_t(BlockWidth(row, cell)));
        // Example: a stored 0xFE becomes int8 -2 and is written as 0xFFFFFFFE, so the four-byte
        // field keeps -2.
        if (row.Header == 24) // a time-zone byte: negative values stay negative
            v = std::uint32_t(std::int32_t(std::int8_t(v)));
        Put(header, row.Header, row.Width, v);
    }
    // The tissue bytes are always taken from the block's last 32 bytes; for a short block these
    // read as 0.
    for (int i = 0; i < kTissueBytes; ++i)
        header[kTissueHeader + i] = char(b.u8(size - kTissueBytes + i));
}

} // namespace roamwise
