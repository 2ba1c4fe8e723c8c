#pragma once
// Synthetic dives of the current dive-computer families as a download would deliver them: a
// pre-dive block with the values a logbook shows and a sample stream of a plain square dive with
// a safety stop; the block's summary values (depth, time, temperatures, tank pressures) are what
// the stream records. Used for the demo logbook, the simulated computer's generated dives and the
// store benchmark.

#include "core/store/MemoryImage.h"

#include "models/DiveComputerModels.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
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
    int WaterTemperature = 180; // 0.1 deg C, at the deepest point
    // 0.1 deg C at the surface, the water warming evenly towards it; 0: the water temperature
    // throughout.
    int SurfaceTemperature = 0;
    int StartPressure = 800; // tank 1, 1/4 bar
    // Gas used, in 1/4 bar a minute at the surface and more with the depth's pressure; 0: 1/4 bar
    // every 32 seconds.
    int Consumption = 0;
    int SurfaceInterval = 0; // minutes since the dive before; 0: a first dive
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

// Whether the family's stream records tank 1's pressure.
inline bool RecordsTankPressure(const TSyntheticDive& d) {
    const int family = Family(d);
    return family <= 2 || family == 20 || family == 24 || family == 28;
}

// What the computer records at each sample: depth (2 mbar absolute), water temperature (0.4 deg
// C) and tank 1's pressure (1/4 bar; 0 where the stream records none).
struct TSyntheticTracks {
    std::vector<int> Depth, Temperature, Pressure;
};

inline TSyntheticTracks Tracks(const TSyntheticDive& d) {
    TSyntheticTracks t;
    t.Depth = DepthTrack(d);
    const std::size_t n = t.Depth.size();
    const int surface = t.Depth.front();
    const int range = std::max(1, d.MaxDepthCm / 2);
    for (std::size_t i = 0; i < n; ++i) {
        if (d.SurfaceTemperature == 0) {
            t.Temperature.push_back(d.WaterTemperature / 4);
        } else {
            const double deep = std::min(1.0, double(t.Depth[i] - surface) / range);
            const double tenths =
                d.SurfaceTemperature + (d.WaterTemperature - d.SurfaceTemperature) * deep;
            t.Temperature.push_back(int(std::lround(tenths / 4)));
        }
    }
    if (!RecordsTankPressure(d)) {
        t.Pressure.assign(n, 0);
        return t;
    }
    double used = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0)
            used = d.Consumption == 0 ? double(i / 8)
                                      : used + d.Consumption / 15.0 * (2.0 * t.Depth[i] / 1000.0);
        t.Pressure.push_back(std::max(0, d.StartPressure - int(used)));
    }
    return t;
}

inline QByteArray SyntheticStream(const TSyntheticDive& d) {
    const TSyntheticTracks t = Tracks(d);
    const std::vector<int>& track = t.Depth;
    const int family = Family(d);
    QByteArray s;
    const auto word = [&](int w) {
        s.append(char((w >> 8) & 0xFF));
        s.append(char(w & 0xFF));
    };
    if (family <= 2) { // byte-coded
        s.append(char(0xF3));
        word(t.Temperature[0]);
        s.append(char(0xF4));
        word(t.Pressure[0]);
        s.append(char(0xF1));
        word(track[0]);
        for (std::size_t i = 1; i < track.size(); ++i) {
            for (int dt = t.Temperature[i] - t.Temperature[i - 1]; dt != 0;) {
                const int step = std::clamp(dt, -8, 7);
                s.append(char(0xB0 | (step & 0x0F)));
                dt -= step;
            }
            for (int dp = t.Pressure[i] - t.Pressure[i - 1]; dp != 0;) {
                const int step = std::clamp(dp, -8, 7);
                s.append(char(0xA0 | (step & 0x0F))); // 0xAF: -0.25 bar
                dp -= step;
            }
            s.append(char((track[i] - track[i - 1]) & 0x7F));
        }
    } else if (family == 16 || family == 18 || family == 19) {
        s.append(char(0xFE)); // temperature word
        word(t.Temperature[0]);
        s.append(char(0xFC)); // depth word
        word(track[0]);
        for (std::size_t i = 1; i < track.size(); ++i) {
            const int dt = t.Temperature[i] - t.Temperature[i - 1];
            if (dt != 0)
                s.append(char(0x80 | (dt & 0x3F))); // temperature change
            s.append(char((track[i] - track[i - 1]) & 0x7F));
        }
    } else { // 20, 24, 28
        s.append(char(0xFF));
        s.append(char(family == 20 ? 0xC0 : 0x80)); // temperature word
        word(t.Temperature[0]);
        s.append(char(0xFF));
        s.append(char(family == 20 ? 0x80 : 0xC0)); // tank 1 pressure word
        word(t.Pressure[0]);
        s.append(char(0xFF));
        s.append(char(0x00)); // depth word
        word(track[0]);
        for (std::size_t i = 1; i < track.size(); ++i) {
            const int dt = t.Temperature[i] - t.Temperature[i - 1];
            if (dt != 0)
                s.append(char(0xC0 | (dt & 0x1F))); // temperature change
            const int dp = t.Pressure[i] - t.Pressure[i - 1];
            const int v = ((dp & 0x7F) << 8) | ((track[i] - track[i - 1]) & 0xFF);
            s.append(char((v >> 8) & 0x7F));
            s.append(char(v & 0xFF));
        }
    }
    return s;
}

// The pre-dive block of the full layout; its summary values are what the stream records.
inline QByteArray SyntheticBlock(const TSyntheticDive& d, int length) {
    QByteArray b(length, '\0');
    put32(b, 0, DiveRecordMarker);
    put32(b, 8, d.Counter);
    const TSyntheticTracks t = Tracks(d);
    const int minutes = int(t.Depth.size() * 4 / 60);
    const int maxDepthCm = 2 * (*std::max_element(t.Depth.begin(), t.Depth.end()) - t.Depth[0]);
    const int minTemperature = 4 * *std::min_element(t.Temperature.begin(), t.Temperature.end());
    const int maxTemperature = 4 * *std::max_element(t.Temperature.begin(), t.Temperature.end());
    // Tank 1's pressures in 1/128 bar.
    const unsigned startPressure = unsigned(t.Pressure.front()) * 32;
    const unsigned endPressure = unsigned(t.Pressure.back()) * 32;
    const int family = Family(d);
    const std::uint32_t surfaceLoad = std::uint32_t(0.745 * (1u << 28));
    int tissues = 0;
    switch (d.ModelType) {
    case 16:
    case 20:
        put16(b, 18, maxDepthCm);
        put16(b, 20, minutes);
        put16(b, 22, minTemperature);
        put16(b, 24, d.O2);
        put16(b, d.ModelType == 16 ? 32 : 44, 1400);
        if (d.ModelType == 20) {
            put16(b, 30, startPressure);
            put16(b, 32, endPressure);
        }
        tissues = d.ModelType == 16 ? 60 : 68;
        break;
    case 24:
    case 28:
        put16(b, 18, maxDepthCm);
        put16(b, 20, minutes);
        put16(b, 22, minTemperature);
        put16(b, 28, d.O2);
        put16(b, 34, startPressure);
        put16(b, 36, endPressure);
        put16(b, 64, 1400);
        tissues = 100;
        break;
    case 18:
        put16(b, 22, maxDepthCm);
        put16(b, 24, minutes);
        put16(b, 26, minTemperature);
        put16(b, 28, 240); // air 24 deg C
        put16(b, 30, d.O2);
        put16(b, 42, 1400);
        tissues = 76;
        break;
    case 19:
        put16(b, 22, maxDepthCm);
        put16(b, 26, minutes);
        put16(b, 28, maxTemperature);
        put16(b, 30, minTemperature);
        put16(b, 32, 240);
        b[34] = char(d.O2);
        put16(b, 46, 1400);
        tissues = 84;
        break;
    case 17:
        put16(b, 22, maxDepthCm);
        put16(b, 26, minutes);
        put16(b, 30, minTemperature);
        put16(b, 32, 240);
        put16(b, 44, d.O2);
        put16(b, 66, 1400);
        // The stream records tank 1: the feature word's tank bit and its pressures.
        put32(b, 100, 0x80000000u);
        put16(b, 56, startPressure);
        put16(b, 50, endPressure);
        tissues = family <= 2 ? 120 : 0;
        break;
    }
    if (d.SurfaceInterval > 0)
        if (const TPreDiveColumns* columns = FamilyLayoutOf(d.ModelType).Columns)
            put16(b, columns->Intvl, unsigned(d.SurfaceInterval));
    for (int i = 0; tissues > 0 && i < 8; ++i)
        put32(b, tissues + 4 * i, surfaceLoad);
    return b;
}

inline QByteArray SyntheticRecord(const TSyntheticDive& d, int version = ImportVersion) {
    const int length = PreDiveBlockLength(d.ModelType, version);
    QByteArray block = SyntheticBlock(d, std::max(length, PreDiveBlockLength(d.ModelType)));
    if (block.size() > length) // an older firmware's shorter layout lacks bytes 70-77
        block.remove(70, block.size() - length);
    QByteArray r = block + SyntheticStream(d);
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
