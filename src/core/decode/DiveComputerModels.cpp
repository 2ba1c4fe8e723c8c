/*
 * Keeps a compile-time table of dive computer models ordered by family and looks entries up by
 * binary search. A raw dive computer type is first reduced to a family, and that family's entry
 * then decides whether a pre-dive block's length is accepted. A short block can be rearranged into
 * the wide layout.
 */
#include "core/decode/DiveComputerModels.h"

#include <algorithm>
#include <array>

namespace {

using enum TStreamEncoding;

constexpr std::array<TDiveComputerModel, 10> Models{{
    {0, 152, 0, ByteCoded, false, true, "Corvane Zenthra Pryn"},
    {1, 152, 0, ByteCoded, false, true, "Corvane Zenthra Vexa"},
    {2, 152, 0, ByteCoded, false, true, "Corvane Zenthra Holt"},
    {16, 92, 0, PrefixCoded, true, true, "Corvane Kesto Mek"},
    {17, 152, 0, ByteCoded, true, false, ""},
    {18, 108, 0, PrefixCoded, true, true, "Corvane Orvisto"},
    {19, 116, 0, PrefixCoded, true, true, "Corvane Orvisto"},
    {20, 100, 0, PrefixCoded, true, true, "Corvane Kesto Dax"},
    {24, 132, 124, PrefixCoded, true, true, "Corvane Kesto Rul"},
    {28, 132, 0, PrefixCoded, true, true, "Corvane Kesto Q"},
}};

// FindDiveComputerModel binary-searches this table, so a new entry must keep families ascending or
// the build fails here.
static_assert(std::ranges::is_sorted(Models, {}, &TDiveComputerModel::Family));

} // namespace

std::span<const TDiveComputerModel> DiveComputerModels() {
    return Models;
}

const TDiveComputerModel* FindDiveComputerModel(int family) {
    const auto* it = std::ranges::lower_bound(Models, family, {}, &TDiveComputerModel::Family);
    return (it != Models.end() && it->Family == family) ? it : nullptr;
}

int ModelFamily(std::int32_t diveComputerType) {
    const auto type = static_cast<std::uint32_t>(diveComputerType);
    const auto low = int(type & 0xFF);
    // Type 0x12011 has low byte 17, so the family comes from bits 12-19, giving 18.
    return low == 17 ? int((type >> 12) & 0xFF) : low;
}

bool FitsPreDiveBlock(int family, qsizetype length) {
    const TDiveComputerModel* model = FindDiveComputerModel(family);
    // length > 0 keeps an empty block from matching a ShortBlockLength of 0.
    return model && length > 0 &&
           (length == model->BlockLength || length == model->ShortBlockLength);
}

QByteArray WidenShortPreDiveBlock(const QByteArray& block) {
    // A 124-byte block gives 70 + 6 + 2 + 54 = 132 bytes, and bytes 76-77 appear twice in the
    // result.
    QByteArray wide = block.left(70);
    static const char ones[] = {1, 0, 1, 0, 1, 0};
    wide.append(ones, 6);
    wide.append(block.mid(76, 2));
    wide.append(block.mid(70, 54));
    return wide;
}
