#include "platform/picture/PictureCompleteness.h"

#include <QList>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace platform::picture {

namespace {

// Reads numbers at offsets of the file; an offset past its end reads as absent.
class TBytes {
public:
    explicit TBytes(const QByteArray& b, bool bigEndian = false) : m_b(b), m_big(bigEndian) {}
    qint64 Size() const { return m_b.size(); }
    bool Has(qint64 at, qint64 n) const { return at >= 0 && n >= 0 && at + n <= m_b.size(); }
    std::uint32_t U8(qint64 at) const { return std::uint8_t(m_b[qsizetype(at)]); }
    std::uint32_t U(qint64 at, int width) const {
        std::uint32_t v = 0;
        for (int i = 0; i < width; ++i)
            v |= U8(at + (m_big ? width - 1 - i : i)) << (8 * i);
        return v;
    }

private:
    const QByteArray& m_b;
    bool m_big;
};

// Run-length rows (RLE8, RLE4): the reader fills only the pixels the runs name and leaves the
// rest as the memory held, so the runs must write every pixel, row by row from the bottom. A run
// past its row's end, a delta that skips pixels or a row ended early is refused, as is data that
// ends before the last row.
bool WholeRunLength(const TBytes& b, qint64 offset, qint64 width, qint64 height,
                    std::uint32_t depth, std::uint32_t bits) {
    if (bits != depth || width <= 0 || height <= 0)
        return false;
    qint64 at = offset, x = 0, y = 0;
    while (y < height && b.Has(at, 2)) {
        const std::uint32_t count = b.U8(at), value = b.U8(at + 1);
        at += 2;
        if (count != 0) {
            if (x + count > width)
                return false;
            x += count;
            continue;
        }
        switch (value) {
        case 0: // end of row
            if (x != width)
                return false;
            x = 0;
            ++y;
            break;
        case 1: // end of picture
            return y == height - 1 && x == width;
        case 2: // delta: any move leaves the pixels it passes unwritten
            if (!b.Has(at, 2) || b.U8(at) != 0 || b.U8(at + 1) != 0)
                return false;
            at += 2;
            break;
        default: { // a run of literal pixels, padded to a whole word
            const qint64 bytes = depth == 4 ? (value + 1) / 2 : value;
            if (x + value > width || !b.Has(at, bytes))
                return false;
            x += value;
            at += bytes + (bytes & 1);
        }
        }
    }
    // The reader stops after the last row's end, with or without an end-of-picture mark.
    return y == height;
}

bool WholeBmp(const TBytes& b) {
    if (!b.Has(0, 30))
        return false;
    const std::uint32_t header = b.U(14, 4);
    qint64 width = 0, height = 0;
    std::uint32_t bits = 0, compression = 0;
    if (header == 12) { // the old core header
        width = b.U(18, 2);
        height = b.U(20, 2);
        bits = b.U(24, 2);
    } else {
        if (!b.Has(0, 34))
            return false;
        width = std::int32_t(b.U(18, 4));
        height = std::int32_t(b.U(22, 4));
        bits = b.U(28, 2);
        compression = b.U(30, 4);
    }
    // The reader takes the palette right after the header and only skips forward to the stated
    // offset: a palette that reaches past the offset moves the pixels' start.
    qint64 offset = b.U(10, 4);
    if (bits <= 8) {
        const qint64 colours = header == 12 ? 0 : b.U(46, 4);
        const qint64 entries = colours != 0 ? colours : qint64(1) << bits;
        if (entries > 256)
            return false;
        offset = std::max(offset, 14 + qint64(header) + entries * (header == 12 ? 3 : 4));
    }
    // Run-length rows are stored bottom-up only: a top-down height is refused with them.
    if (compression == 1 || compression == 2)
        return WholeRunLength(b, offset, width, height, compression == 2 ? 4 : 8, bits);
    // Other compressions hold no plain rows; the reader decides on them.
    if (compression != 0 && compression != 3 && compression != 6)
        return true;
    height = std::abs(height);
    if (width <= 0 || bits == 0)
        return false;
    const qint64 stride = (width * bits + 31) / 32 * 4;
    return offset + stride * height <= b.Size();
}

bool WholeJpeg(const TBytes& b) {
    if (!b.Has(0, 2) || b.U8(0) != 0xFF || b.U8(1) != 0xD8)
        return false;
    qint64 at = 2;
    while (b.Has(at, 2)) {
        if (b.U8(at) != 0xFF)
            return false;
        const std::uint32_t marker = b.U8(at + 1);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        at += 2;
        if (marker == 0xD9)
            return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (!b.Has(at, 2))
            return false;
        const qint64 length = b.U8(at) << 8 | b.U8(at + 1);
        if (length < 2)
            return false;
        at += length;
        if (marker != 0xDA)
            continue;
        // Entropy-coded data runs to the next marker that is not a stuffed byte or a restart.
        while (b.Has(at, 2) && !(b.U8(at) == 0xFF && b.U8(at + 1) != 0x00 &&
                                 !(b.U8(at + 1) >= 0xD0 && b.U8(at + 1) <= 0xD7)))
            ++at;
    }
    return false;
}

bool WholePng(const TBytes& b) {
    qint64 at = 8;
    while (b.Has(at, 12)) {
        const qint64 length = b.U(at, 4);
        const bool end = b.U(at + 4, 4) == 0x49454E44; // "IEND"
        at += 12 + length;
        if (at > b.Size())
            return false;
        if (end)
            return true;
    }
    return false;
}

// Skips data sub-blocks; false when the file ends inside them.
bool SkipSubBlocks(const TBytes& b, qint64& at) {
    while (b.Has(at, 1)) {
        const qint64 n = b.U8(at);
        at += 1 + n;
        if (n == 0)
            return at <= b.Size();
    }
    return false;
}

bool WholeGif(const TBytes& b) {
    if (!b.Has(0, 13))
        return false;
    qint64 at = 13;
    if (b.U8(10) & 0x80)
        at += 3 << ((b.U8(10) & 7) + 1);
    bool image = false;
    for (;;) {
        // A file that ends right after a whole image lacks only its trailer.
        if (at == b.Size())
            return image;
        if (!b.Has(at, 1))
            return false;
        const std::uint32_t block = b.U8(at);
        if (block == 0x3B)
            return image;
        if (block == 0x21) {
            at += 2;
        } else if (block == 0x2C) {
            if (!b.Has(at, 10))
                return false;
            const std::uint32_t packed = b.U8(at + 9);
            at += 10;
            if (packed & 0x80)
                at += 3 << ((packed & 7) + 1);
            at += 1; // the code size
            image = true;
        } else {
            return false;
        }
        if (!SkipSubBlocks(b, at))
            return false;
    }
}

bool WholeTiff(const QByteArray& file) {
    if (file.size() < 8 || (file.left(2) != "II" && file.left(2) != "MM"))
        return false;
    const TBytes b(file, file.left(2) == "MM");
    const qint64 ifd = b.U(4, 4);
    if (!b.Has(ifd, 2))
        return false;
    const qint64 entries = b.U(ifd, 2);
    if (!b.Has(ifd + 2, entries * 12))
        return false;
    // The values of a SHORT or LONG entry, kept in the entry when they fit.
    const auto values = [&](qint64 entry, QList<qint64>& out) {
        const std::uint32_t type = b.U(entry + 2, 2);
        const qint64 count = b.U(entry + 4, 4);
        const int width = type == 3 ? 2 : type == 4 ? 4 : 0;
        if (width == 0 || count > b.Size())
            return false;
        const qint64 at = count * width <= 4 ? entry + 8 : qint64(b.U(entry + 8, 4));
        if (!b.Has(at, count * width))
            return false;
        for (qint64 i = 0; i < count; ++i)
            out << b.U(at + i * width, width);
        return true;
    };
    QList<qint64> offsets, counts;
    for (qint64 i = 0; i < entries; ++i) {
        const qint64 entry = ifd + 2 + i * 12;
        const std::uint32_t tag = b.U(entry, 2);
        if ((tag == 273 || tag == 324) && !values(entry, offsets))
            return false;
        if ((tag == 279 || tag == 325) && !values(entry, counts))
            return false;
    }
    if (offsets.isEmpty() || offsets.size() != counts.size())
        return false;
    for (qsizetype i = 0; i < offsets.size(); ++i)
        if (!b.Has(offsets[i], counts[i]))
            return false;
    return true;
}

} // namespace

bool HoldsWholePicture(const QByteArray& format, const QByteArray& file) {
    const QByteArray f = format.toLower();
    if (f == "bmp" || f == "dib")
        return WholeBmp(TBytes(file));
    if (f == "jpeg" || f == "jpg")
        return WholeJpeg(TBytes(file));
    if (f == "png")
        return WholePng(TBytes(file, true));
    if (f == "gif")
        return WholeGif(TBytes(file));
    if (f == "tiff" || f == "tif")
        return WholeTiff(file);
    return true;
}

} // namespace platform::picture
