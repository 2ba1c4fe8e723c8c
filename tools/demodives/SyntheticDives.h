#pragma once
// Synthetic dives of the current dive-computer families as a download would deliver them: a
// pre-dive block with the values a logbook shows and a sample stream of a plain square dive with
// a safety stop. Used for the demo logbook and the store benchmark.

#include "core/store/MemoryImage.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace demodives {

struct TSyntheticDive {
    int ModelType = 16;
    int Variant = 0;           // model type 17 only
    std::uint32_t Counter = 0; // half seconds since 1 January 2000 (model types 17-19)
    int MaxDepthCm = 1800;
    int BottomMinutes = 25;
    int O2 = 21;
    int WaterTemperature = 180; // 0.1 deg C
};

inline void put16(QByteArray& b, int at, unsigned v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}
inline void put32(QByteArray& b, int at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// Depth values of the samples (units of 2 mbar absolute), one every 4 seconds.
inline std::vector<int> DepthTrack(const TSyntheticDive& d) {
    const int surface = 506;
    const int bottom = surface + d.MaxDepthCm / 2; // 1 cm of water ~ 1 mbar
    const int stop = surface + 250;                // 5 m
    std::vector<int> t;
    int v = surface;
    t.push_back(v);
    while (v < bottom)
        t.push_back(v = std::min(bottom, v + 30)); // about 9 m a minute
    for (int i = 0; i < d.BottomMinutes * 15; ++i)
        t.push_back(v);
    while (v > stop)
        t.push_back(v = std::max(stop, v - 25));
    for (int i = 0; i < 45; ++i) // three minutes at 5 m
        t.push_back(v);
    while (v > surface)
        t.push_back(v = std::max(surface, v - 25));
    return t;
}

inline int Family(const TSyntheticDive& d) {
    return d.ModelType == 17 ? d.Variant : d.ModelType;
}

inline QByteArray SyntheticStream(const TSyntheticDive& d) {
    const std::vector<int> track = DepthTrack(d);
    const int family = Family(d);
    const int temperature = d.WaterTemperature / 4; // units of 0.4 deg C
    QByteArray s;
    const auto word = [&](int w) {
        s.append(char((w >> 8) & 0xFF));
        s.append(char(w & 0xFF));
    };
    if (family <= 2) { // byte-coded
        s.append(char(0xF3));
        word(temperature);
        s.append(char(0xF4));
        word(800); // 200 bar
        s.append(char(0xF1));
        word(track[0]);
        for (std::size_t i = 1; i < track.size(); ++i) {
            if (i % 8 == 0)
                s.append(char(0xAF)); // -0.25 bar
            s.append(char((track[i] - track[i - 1]) & 0x7F));
        }
    } else if (family == 16 || family == 18 || family == 19) {
        s.append(char(0xFE)); // temperature word
        word(temperature);
        s.append(char(0xFC)); // depth word
        word(track[0]);
        for (std::size_t i = 1; i < track.size(); ++i)
            s.append(char((track[i] - track[i - 1]) & 0x7F));
    } else { // 20, 24, 28
        s.append(char(0xFF));
        s.append(char(family == 20 ? 0xC0 : 0x80)); // temperature word
        word(temperature);
        s.append(char(0xFF));
        s.append(char(family == 20 ? 0x80 : 0xC0)); // tank 1 pressure word
        word(800);
        s.append(char(0xFF));
        s.append(char(0x00)); // depth word
        word(track[0]);
        for (std::size_t i = 1; i < track.size(); ++i) {
            const int dp = (i % 8 == 0) ? -1 : 0;
            const int v = ((dp & 0x7F) << 8) | ((track[i] - track[i - 1]) & 0xFF);
            s.append(char((v >> 8) & 0x7F));
            s.append(char(v & 0xFF));
        }
    }
    return s;
}

inline QByteArray SyntheticBlock(const TSyntheticDive& d, int length) {
    QByteArray b(length, '\0');
    put32(b, 0, DiveRecordMarker);
    put32(b, 8, d.Counter);
    const int minutes = int(DepthTrack(d).size() * 4 / 60);
    const int family = Family(d);
    const std::uint32_t surfaceLoad = std::uint32_t(0.745 * (1u << 28));
    int tissues = 0;
    switch (d.ModelType) {
    case 16:
    case 20:
        put16(b, 18, d.MaxDepthCm);
        put16(b, 20, minutes);
        put16(b, 22, d.WaterTemperature);
        put16(b, 24, d.O2);
        put16(b, d.ModelType == 16 ? 32 : 44, 1400);
        tissues = d.ModelType == 16 ? 60 : 68;
        break;
    case 24:
    case 28:
        put16(b, 18, d.MaxDepthCm);
        put16(b, 20, minutes);
        put16(b, 22, d.WaterTemperature);
        put16(b, 28, d.O2);
        put16(b, 34, 200 * 128);
        put16(b, 36, 150 * 128);
        put16(b, 64, 1400);
        tissues = 100;
        break;
    case 18:
        put16(b, 22, d.MaxDepthCm);
        put16(b, 24, minutes);
        put16(b, 26, d.WaterTemperature);
        put16(b, 28, 240); // air 24 deg C
        put16(b, 30, d.O2);
        put16(b, 42, 1400);
        tissues = 76;
        break;
    case 19:
        put16(b, 22, d.MaxDepthCm);
        put16(b, 26, minutes);
        put16(b, 28, d.WaterTemperature + 20);
        put16(b, 30, d.WaterTemperature);
        put16(b, 32, 240);
        b[34] = char(d.O2);
        put16(b, 46, 1400);
        tissues = 84;
        break;
    case 17:
        put16(b, 22, d.MaxDepthCm);
        put16(b, 26, minutes);
        put16(b, 30, d.WaterTemperature);
        put16(b, 32, 240);
        put16(b, 44, d.O2);
        put16(b, 66, 1400);
        tissues = family <= 2 ? 120 : 0;
        break;
    }
    for (int i = 0; tissues > 0 && i < 8; ++i)
        put32(b, tissues + 4 * i, surfaceLoad);
    return b;
}

inline QByteArray SyntheticRecord(const TSyntheticDive& d, int version = ImportVersion) {
    QByteArray r = SyntheticBlock(d, PreDiveBlockLength(d.ModelType, version)) + SyntheticStream(d);
    put32(r, 4, std::uint32_t(r.size()));
    return r;
}

// A memory image of dives of one computer.
inline QByteArray SyntheticImage(const std::vector<TSyntheticDive>& dives, int version = 30) {
    QByteArray image(4, '\0');
    for (const TSyntheticDive& d : dives)
        image += SyntheticRecord(d, version);
    put32(image, 0, std::uint32_t(image.size()));
    return image;
}

} // namespace demodives
