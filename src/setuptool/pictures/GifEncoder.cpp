/*
 * Writes a QImage as a single-frame GIF89a with one global colour table of at most 256 colours.
 * EncodeGif builds the palette and the per-pixel indexes, then writes the header, the table and
 * the image descriptor. It hands the indexes to Compress, which emits LZW codes through
 * TCodeWriter into sub-blocks. An empty QByteArray means the picture could not be written.
 */
#include "setuptool/pictures/GifEncoder.h"

#include <unordered_map>
#include <vector>

namespace {

constexpr int MaxCode = 4095; // codes are at most 12 bits

void PutWord(QByteArray& out, int value) {
    out.append(char(value & 0xFF));
    out.append(char(value >> 8 & 0xFF));
}

// Codes packed from the least significant bit, cut into sub-blocks of at most 255 bytes.
class TCodeWriter {
public:
    explicit TCodeWriter(QByteArray& out) : m_out(out) {}

    // Adds the code above the bits already pending and drains whole bytes. At most 7 bits stay
    // pending, so a 12-bit code never overflows the 32-bit buffer.
    void Put(int code, int bits) {
        m_bits |= std::uint32_t(code) << m_count;
        m_count += bits;
        while (m_count >= 8) {
            PutByte(char(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }

    // Pads the last partial byte with zero bits and flushes a short block. It then writes the
    // zero-length block that ends the image data.
    void Finish() {
        if (m_count > 0)
            PutByte(char(m_bits & 0xFF));
        FlushBlock();
        m_out.append('\0');
    }

private:
    void PutByte(char byte) {
        m_block.append(byte);
        // 255 is the largest length a sub-block's length byte can state.
        if (m_block.size() == 255)
            FlushBlock();
    }
    void FlushBlock() {
        if (m_block.isEmpty())
            return;
        m_out.append(char(m_block.size()));
        m_out.append(m_block);
        m_block.clear();
    }

    QByteArray& m_out;
    QByteArray m_block;
    std::uint32_t m_bits = 0;
    int m_count = 0;
};

void Compress(QByteArray& out, const std::vector<std::uint8_t>& indexes, int minCodeSize) {
    const int clear = 1 << minCodeSize, end = clear + 1;
    int next = end + 1, bits = minCodeSize + 1;
    std::unordered_map<std::uint32_t, int> table;
    TCodeWriter writer(out);

    // A code goes out at the current width; the width grows once the next code to be assigned
    // no longer fits, which is when the reader, one entry behind, grows it too.
    auto putCode = [&](int code) {
        writer.Put(code, bits);
        if (next >= (1 << bits) && bits < 12)
            ++bits;
    };

    // The stream opens with a clear code so the reader starts from an empty table.
    writer.Put(clear, bits);
    // EncodeGif refuses null pictures, so there is at least one index here.
    int prefix = indexes.front();
    for (std::size_t i = 1; i < indexes.size(); ++i) {
        const int pixel = indexes[i];
        // A string is keyed by its prefix code (below 4096) shifted past the 8-bit pixel, so each
        // prefix-and-pixel pair gets a distinct key.
        const std::uint32_t key = std::uint32_t(prefix) << 8 | std::uint32_t(pixel);
        if (const auto found = table.find(key); found != table.end()) {
            prefix = found->second;
            continue;
        }
        putCode(prefix);
        prefix = pixel;
        // When the table reaches the 12-bit limit, a clear code resets both the table and the
        // width instead of assigning a further code. Example: minCodeSize 8 gives clear 256 and
        // end 257, and after a reset assignment restarts at 258 with 9-bit codes.
        if (next >= MaxCode) {
            putCode(clear);
            table.clear();
            next = end + 1;
            bits = minCodeSize + 1;
        } else {
            table.emplace(key, next++);
        }
    }
    putCode(prefix);
    putCode(end);
    writer.Finish();
}

} // namespace

QByteArray EncodeGif(const QImage& picture) {
    if (picture.isNull() || picture.width() > 0xFFFF || picture.height() > 0xFFFF)
        return {};
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<QRgb> palette;
    std::unordered_map<QRgb, std::uint8_t> indexOf;
    std::vector<std::uint8_t> indexes;
    indexes.reserve(std::size_t(rgb.width()) * std::size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // Alpha is forced opaque, so the palette is keyed on RGB alone.
            const QRgb colour = line[x] | 0xFF000000u;
            auto found = indexOf.find(colour);
            if (found == indexOf.end()) {
                // A 257th distinct colour cannot be indexed in one byte, so the picture is
                // refused.
                if (palette.size() == 256)
                    return {};
                found = indexOf.emplace(colour, std::uint8_t(palette.size())).first;
                palette.push_back(colour);
            }
            indexes.push_back(found->second);
        }
    }

    // Finds the smallest power of two holding the palette, with at least 2 entries. Examples: 3
    // colours give 2 bits and a 4-entry table, and 1 colour gives 1 bit.
    int tableBits = 1;
    while ((std::size_t(1) << tableBits) < palette.size())
        ++tableBits;

    QByteArray out("GIF89a");
    PutWord(out, rgb.width());
    PutWord(out, rgb.height());
    // Bit 7 flags the global table. Bits 4-6 and 0-2 both hold tableBits - 1, the colour
    // resolution and the table size.
    out.append(char(0x80 | (tableBits - 1) << 4 | (tableBits - 1))); // global table follows
    out.append('\0');                                                // background index
    out.append('\0');                                                // no aspect ratio
    for (int i = 0; i < (1 << tableBits); ++i) {
        const QRgb colour = i < int(palette.size()) ? palette[std::size_t(i)] : 0;
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }
    out.append(char(0x2C)); // image descriptor
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, rgb.width());
    PutWord(out, rgb.height());
    out.append('\0'); // no local table, not interlaced
    // GIF LZW needs a minimum code size of at least 2. A 1-bit palette therefore still starts with
    // 3-bit codes.
    const int minCodeSize = tableBits < 2 ? 2 : tableBits;
    out.append(char(minCodeSize));
    Compress(out, indexes, minCodeSize);
    out.append(char(0x3B)); // trailer
    return out;
}
