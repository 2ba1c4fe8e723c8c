#include "DcMemory.h"

#include <fstream>

namespace dcsim {

namespace {

std::uint32_t Get32(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Calls f(offset, length) for each record; false when the walk breaks.
template <class F> bool Walk(const Bytes& image, F f) {
    if (image.size() < 4 || Get32(image, 0) != image.size())
        return false;
    std::size_t pos = 4;
    while (pos < image.size()) {
        if (image.size() - pos < 12 || Get32(image, pos) != RecordMarker)
            return false;
        std::uint32_t len = Get32(image, pos + 4);
        if (len < 12 || len > image.size() - pos)
            return false;
        f(pos, static_cast<std::size_t>(len));
        pos += len;
    }
    return true;
}

} // namespace

int PreDiveBlockLength(int model, int softwareVersion) {
    switch (model) {
    case 16:
        return 92;
    case 17:
        return 152;
    case 18:
        return 108;
    case 19:
        return 116;
    case 20:
        return 100;
    case 24:
        return softwareVersion <= 9 ? 124 : 132;
    case 28:
        return 132;
    default:
        return 0;
    }
}

Bytes GenerateImage(int model, int softwareVersion, int dives, int sampleBytes,
                    std::uint32_t firstCounter) {
    const std::size_t block = static_cast<std::size_t>(PreDiveBlockLength(model, softwareVersion));
    Bytes image(4, 0);
    if (block == 0)
        dives = 0;
    for (int i = 0; i < dives; ++i) {
        std::size_t at = image.size();
        std::size_t len = block + static_cast<std::size_t>(sampleBytes);
        if (at + len > MaxImageBytes)
            break;
        image.resize(at + len, 0);
        Put32(image, at, RecordMarker);
        Put32(image, at + 4, static_cast<std::uint32_t>(len));
        Put32(image, at + 8, firstCounter + static_cast<std::uint32_t>(i) * 14400u);
        std::uint16_t depth = static_cast<std::uint16_t>(1000 + 10 * i);
        std::size_t depthAt = (model >= 17 && model <= 19) ? 22 : 18;
        image[at + depthAt] = static_cast<std::uint8_t>(depth);
        image[at + depthAt + 1] = static_cast<std::uint8_t>(depth >> 8);
        for (std::size_t j = 0; j < static_cast<std::size_t>(sampleBytes); ++j)
            image[at + block + j] = static_cast<std::uint8_t>(i * 31 + j);
    }
    Put32(image, 0, static_cast<std::uint32_t>(image.size()));
    return image;
}

bool LoadImage(const std::string& path, Bytes& image, std::string& error) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        error = path + ": cannot open";
        return false;
    }
    std::streamoff size = in.tellg();
    if (size < 4 || static_cast<std::size_t>(size) > MaxImageBytes) {
        error = path + ": not a memory image (size)";
        return false;
    }
    image.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(image.data()), size)) {
        error = path + ": read failed";
        return false;
    }
    if (Get32(image, 0) != image.size()) {
        error = path + ": length field does not match the file size";
        return false;
    }
    return true;
}

int CountRecords(const Bytes& image) {
    int n = 0;
    return Walk(image, [&](std::size_t, std::size_t) { ++n; }) ? n : -1;
}

Bytes SelectNewer(const Bytes& image, std::uint32_t counter) {
    if (counter == 0)
        return image;
    Bytes out(4, 0);
    bool ok = Walk(image, [&](std::size_t at, std::size_t len) {
        if (Get32(image, at + 8) > counter)
            out.insert(out.end(), image.begin() + at, image.begin() + at + len);
    });
    if (!ok)
        return image;
    Put32(out, 0, static_cast<std::uint32_t>(out.size()));
    return out;
}

} // namespace dcsim
