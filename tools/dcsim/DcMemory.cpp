/*
 * Builds, loads and inspects memory images: a 4-byte little-endian total length followed by
 * records, each opening with a marker, its own length and, at offset 8, a time counter. Walk
 * checks this layout and is shared by CountRecords and SelectNewer. GenerateImage builds records
 * from synthetic dives whose shapes vary with the dive index, and both it and LoadImage stay
 * within MaxImageBytes.
 */
#include "DcMemory.h"

#include "demodives/SyntheticDives.h"
#include "platform/fileread/RegularFile.h"

#include <algorithm>
#include <numeric>

namespace dcsim {

namespace {

// No bounds check: Walk confirms 12 bytes remain before reading, and LoadImage confirms 4.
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
    // A 4-byte image of length 4 walks with no records, so it counts as 0.
    if (image.size() < 4 || Get32(image, 0) != image.size())
        return false;
    std::size_t pos = 4;
    while (pos < image.size()) {
        if (image.size() - pos < 12 || Get32(image, pos) != RecordMarker)
            return false;
        std::uint32_t len = Get32(image, pos + 4);
        // A length of at least 12 keeps the walk moving forward, and the fit check makes the last
        // record end exactly at the image end.
        if (len < 12 || len > image.size() - pos)
            return false;
        f(pos, static_cast<std::size_t>(len));
        pos += len;
    }
    return true;
}

// Dive `index` of the generated memory: a square dive with a safety stop, like the demo
// logbook's, whose depth, length, temperatures and gas use vary from dive to dive.
demodives::TSyntheticDive GeneratedDive(int model, int variant, int index, int sampleBytes,
                                        std::uint32_t counter, int surfaceInterval) {
    demodives::TSyntheticDive d;
    d.ModelType = model;
    d.Variant = variant;
    d.Counter = counter;
    d.SurfaceInterval = surfaceInterval;
    const unsigned i = static_cast<unsigned>(index);
    // 12.0-31.9 m in whole decimetres, as the profile shows depths.
    d.MaxDepthCm =
        1200 + 10 * static_cast<int>((i * 67u + static_cast<unsigned>(model) * 11u) % 200u);
    // About sampleBytes samples (one byte each in the simplest streams, 15 a minute): each dive
    // lasts whole minutes of its own, from half to one and a half times that, taken in a stride
    // prime to their count.
    const int typical = std::max(2, sampleBytes / 15);
    // For sampleBytes 600: typical 40, stride 26 shares a factor with 40 and becomes 27; dives 0,
    // 1 and 2 last 20, 47 and 34 minutes, always within 20 to 59. Because the stride is prime to
    // the count, the first 40 dives each get a different length.
    int stride = typical * 5 / 8 + 1;
    while (std::gcd(stride, typical) != 1)
        ++stride;
    const int minutes = typical / 2 + static_cast<int>((i * static_cast<unsigned>(stride)) %
                                                       static_cast<unsigned>(typical));
    // With no bottom time the track holds only descent, stop and ascent, which is subtracted so
    // the whole dive keeps its chosen length.
    d.BottomMinutes = 0;
    const int rest = static_cast<int>(demodives::DepthTrack(d).size()) / 15; // down, stop and up
    d.BottomMinutes = std::max(1, minutes - rest);
    // Every third dive uses 32 percent oxygen, but only when it stays at 30 m or shallower.
    d.O2 = (i % 3 == 2 && d.MaxDepthCm <= 3000) ? 32 : 21;
    d.WaterTemperature = 4 * static_cast<int>(30 + (i * 13u + static_cast<unsigned>(model)) % 38u);
    d.SurfaceTemperature = d.WaterTemperature + 4 * static_cast<int>(5 + i % 6);
    d.StartPressure = 4 * static_cast<int>(200 + (i * 3u) % 10u);
    // A diver who leaves the water with at least 40 bar.
    d.Consumption = 4 + static_cast<int>(i % 3);
    if (demodives::RecordsTankPressure(d))
        while (d.Consumption > 1 && demodives::Tracks(d).Pressure.back() < 160)
            --d.Consumption;
    return d;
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

Bytes GenerateImage(int model, int variant, int softwareVersion, int dives, int sampleBytes,
                    std::uint32_t firstCounter) {
    Bytes image(4, 0);
    // An unknown model yields an empty image of 4 bytes.
    if (PreDiveBlockLength(model, softwareVersion) == 0)
        dives = 0;
    int lastMinutes = 0;
    for (int i = 0; i < dives; ++i) {
        const demodives::TSyntheticDive d =
            GeneratedDive(model, variant, i, sampleBytes, firstCounter + std::uint32_t(i) * 14400u,
                          i == 0 ? 0 : std::max(0, 120 - lastMinutes));
        const QByteArray record = demodives::SyntheticRecord(d, softwareVersion);
        // Stops at the first dive that does not fit, so a later smaller dive is not added either.
        if (image.size() + std::size_t(record.size()) > MaxImageBytes)
            break;
        image.insert(image.end(), record.begin(), record.end());
        // Samples are counted as four seconds each: 600 samples give 40 minutes, so the next
        // interval is 80.
        lastMinutes = int(demodives::DepthTrack(d).size() * 4 / 60);
    }
    Put32(image, 0, static_cast<std::uint32_t>(image.size()));
    return image;
}

bool LoadImage(const std::string& path, Bytes& image, std::string& error) {
    const platform::fileread::TFileBytes read = platform::fileread::ReadRegularFile(
        QString::fromLocal8Bit(path.c_str()), qint64(MaxImageBytes));
    if (read.Outcome == platform::fileread::ReadOutcome::TooLarge) {
        error = path + ": larger than the " + std::to_string(MaxImageBytes) +
                " bytes a memory read carries";
        return false;
    }
    if (!read.Ok()) {
        error = path + ": " + read.Error.toLocal8Bit().toStdString();
        return false;
    }
    if (read.Bytes.size() < 4) {
        error = path + ": not a memory image (size)";
        return false;
    }
    // The image is overwritten before the length check, so after that failure it holds the file's
    // bytes.
    image.assign(read.Bytes.begin(), read.Bytes.end());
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
    // A counter of 0 returns the image unchanged without walking it.
    if (counter == 0)
        return image;
    Bytes out(4, 0);
    bool ok = Walk(image, [&](std::size_t at, std::size_t len) {
        // The comparison is strict, so the record holding exactly `counter` is left out; kept
        // records stay in their order.
        if (Get32(image, at + 8) > counter)
            out.insert(out.end(), image.begin() + at, image.begin() + at + len);
    });
    // A walk that breaks part way discards what was gathered and returns the whole image.
    if (!ok)
        return image;
    Put32(out, 0, static_cast<std::uint32_t>(out.size()));
    return out;
}

} // namespace dcsim
