#include "DcRegisters.h"

#include "DcSimulator.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace dcsim {

namespace {

constexpr Plain PlainReads[] = {
    {0x10, 1},       {0x11, 1},       {0x13, 1},       {0x14, 4},       {0x18, 4},
    {0x19, 2},       {0x30, 2},       {0x43, 2},       {0x44, 2},       {0x46, 1},
    {0x47, 1},       {0x48, 1},       {0x49, 2},       {0x4A, 2},       {0x4B, 2},
    {0x32, 1},       {0x34, 2},       {0x37, 2},       {0x38, 1},       {0x45, 1},
    {0xF1, 2},       {0x3C, 2},       {0x3E, 2},       {0x3F, 2},       {0x84, 2},
    {0xF4, 1},       {0xF8, 1},       {0x33, 1},       {Ext | 0x30, 2}, {Ext | 0x70, 1},
    {Ext | 0x33, 2}, {Ext | 0x31, 2}, {Ext | 0x32, 2}, {Ext | 0x11, 2}, {Ext | 0x12, 2},
    {Ext | 0xF5, 1}, {Ext | 0x10, 4}, {Ext | 0x13, 4}, {Ext | 0x14, 4}, {Ext | 0x19, 4},
    {Ext | 0x1A, 4}, {Ext | 0xF2, 2}, {Ext | 0x36, 2}, {Ext | 0x3B, 4}, {Ext | 0x3E, 1},
    {Ext | 0x3F, 1}, {Ext | 0x40, 1}, {Ext | 0x3C, 2}, {Ext | 0x3D, 1}, {Ext | 0x42, 2},
    {Ext | 0x1C, 1}, {SwitchesA, 4},
};

// Every warning enable bit of the second switch word (visual and audible per warning), and the
// two bits that put the ppO2 maximum in force.
constexpr std::uint32_t WarningBitsB = 0x3FFFFF3Fu;
constexpr std::uint32_t PPO2MaxOnB = 0xC0u;
// Gas warnings and heart-rate workload, which a model 17 without a transmitter does not offer.
constexpr std::uint32_t NoGasCaps2 = 0x3F000000u;

constexpr std::uint32_t SaltWater = 0x100000u, DepthLimitOn = 0x40000u,
                        SafetyStopAuto = 0x10000000u;

// Identifiers of models 18 and 19 that the settings defaults know (the one of 19 is the Rul 2G).
constexpr std::uint32_t Model18Id = 0x0440793Eu, Model19Id = 0x3D6F7FFEu;
constexpr std::uint32_t Model17Id = 0x0442F03Au, GasIntegrated = 0x80000000u;

std::uint32_t Bar(int bar) {
    return static_cast<std::uint32_t>(bar) * 128u;
}

// Metres of salt water as the computer stores them: centimetres of fresh water.
std::uint32_t SaltMetres(int metres) {
    return static_cast<std::uint32_t>(metres) * 1025u / 10u;
}

// Size, factory or user file, language type, version and a name padded with blanks.
Bytes LanguageEntry(const char* name, std::uint32_t size, bool user, std::uint32_t checksum) {
    Bytes entry(32, 0);
    for (int k = 0; k < 4; ++k) {
        entry[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(size >> (8 * k));
        entry[static_cast<std::size_t>(28 + k)] = static_cast<std::uint8_t>(checksum >> (8 * k));
    }
    entry[5] = user ? 0xFF : 0x00;
    entry[6] = 3;
    entry[7] = 0xFF;
    entry[9] = 0xFF;
    entry[10] = 2; // version 1.2
    entry[11] = 1;
    std::memset(entry.data() + 12, ' ', 16);
    std::memcpy(entry.data() + 12, name, std::min<std::size_t>(std::strlen(name), 16));
    return entry;
}

void Lines(std::uint8_t (&blocks)[20][32], std::initializer_list<const char*> lines) {
    int b = 0;
    for (const char* line : lines)
        std::strncpy(reinterpret_cast<char*>(blocks[b++]), line, 31);
}

} // namespace

const Plain* FindPlainRead(Key key) {
    for (const Plain& p : PlainReads)
        if (p.key == key)
            return &p;
    return nullptr;
}

void CapabilityWords(const Options& o, std::uint32_t (&caps)[4]) {
    const int m = o.Model;
    // A set bit takes a feature away: model 17 offers everything, without a transmitter no gas
    // warnings; 18 and 19 have neither heart rate nor PMG.
    caps[0] = m == 18 || m == 19 ? 0xC0000000u : 0u;
    caps[1] = 0;
    caps[2] = m == 17 && !o.GasIntegration ? NoGasCaps2 : 0u;
    caps[3] = 0;
    for (std::size_t i = 0; i < o.Caps.size() && i < 4; ++i)
        caps[i] = o.Caps[i];
}

FactoryState FactorySettings(const Options& o) {
    FactoryState f;
    const int m = o.Model;
    const bool newGen = m >= 17 && m <= 19;
    const bool gas = m == 20 || m == 24 || m == 28 || (m == 17 && o.GasIntegration);
    auto set = [&f](Key key, std::uint32_t value) {
        Bytes& r = f.registers[key];
        for (std::size_t i = 0; i < r.size(); ++i)
            r[i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    for (const Plain& p : PlainReads)
        f.registers[p.key] = Bytes(static_cast<std::size_t>(p.width), 0);
    f.registers[PPO2MaxT2User] = Bytes(2, 0);
    f.registers[PPO2MaxT3User] = Bytes(2, 0);
    f.registers[GasBlockFlag] = Bytes(1, 0);
    f.registers[LanguageKey] = Bytes(1, 0); // the number its answer carries in byte 2

    std::uint32_t caps[4];
    CapabilityWords(o, caps);
    const std::uint32_t capsA = caps[0] | caps[1], capsB = caps[2] | caps[3];

    // Identity and counters.
    set(0x10, static_cast<std::uint32_t>(m));
    set(0x11, static_cast<std::uint32_t>(o.Hardware));
    set(0x13, static_cast<std::uint32_t>(o.Software));
    set(0x14, static_cast<std::uint32_t>(o.Serial));
    set(0x18, 12345); // minutes
    set(0x34, 50000); // battery charge of 65536
    set(0xF1, 1032);  // 1013 mbar as the older models count it
    set(0x84, 0x1234);
    set(Ext | 0xF2, 1013);
    set(Ext | 0x11, 75);   // minutes
    set(Ext | 0x12, 4210); // centimetres
    set(Ext | 0xF5, 6);
    set(Ext | 0x36, 0x5678);
    set(Ext | 0x1C, static_cast<std::uint32_t>(o.Variant));
    std::uint32_t deviceId = m == 17 ? Model17Id : m == 18 ? Model18Id : Model19Id;
    if (m == 17 && o.GasIntegration)
        deviceId |= GasIntegrated;
    if (o.DeviceIdValue >= 0)
        deviceId = static_cast<std::uint32_t>(o.DeviceIdValue);
    set(Ext | 0x10, newGen ? deviceId : 0);
    set(Ext | 0x13, caps[0]);
    set(Ext | 0x14, caps[1]);
    set(Ext | 0x19, caps[2]);
    set(Ext | 0x1A, caps[3]);

    // The factory settings, metric.
    if (m == 17)
        set(SwitchesA, ~capsA & (SafetyStopAuto | SaltWater));
    else if (newGen)
        set(SwitchesA, SaltWater);
    else
        set(SwitchesA, DepthLimitOn); // only its low 16 bits travel: fresh water, metres
    set(Ext | 0x3B, m == 17 ? (WarningBitsB | PPO2MaxOnB) & ~capsB : 0);
    set(0x38, newGen ? 6 : 8); // backlight, seconds
    set(0x45, 3);              // safety stop, minutes
    set(0x32, 0);              // premix reset: never
    set(0x37, newGen ? SaltMetres(40) : 4000);
    set(0x30, 1400);
    set(0x43, 1400);
    set(0x44, 1400);
    set(Ext | 0x30, 1400);
    set(PPO2MaxT2User, 1400);
    set(PPO2MaxT3User, 1400);
    set(0x46, 21);
    set(0x47, m == 17 ? 0x80 : 0); // tanks 2 and D off (model 17 marks off in bit 7)
    set(0x48, m == 17 ? 0x80 : 0);
    set(GasBlockFlag, 1);
    set(0x49, gas ? 0x1D2C : 0); // the transmitter of tank 1
    set(0x3C, 6656);             // work sensitivity, the middle step
    set(0x3E, Bar(100));         // tank warning
    set(0x3F, Bar(40));          // tank reserve
    set(Ext | 0x42, Bar(200));   // full tank
    set(Ext | 0x70, m == 17 ? 38 : 4);
    set(Ext | 0x31, 720); // alarm clock, minutes after midnight
    set(Ext | 0x32, 60);  // UTC offset, minutes
    set(Ext | 0x33, 60);  // dive time limit, minutes
    set(0x33, 0);         // MB level
    set(Ext | 0x3E, 180); // heart rates
    set(Ext | 0x3F, 100);
    set(Ext | 0x40, 1);  // display type
    set(Ext | 0x3C, 15); // compass auto-off, seconds
    set(Ext | 0x3D, 0);  // declination
    set(LanguageKey, 1);

    Lines(f.owner, {"Dana Diver", "Harbour Road 5", "+00 123 456"});
    Lines(f.emergency, {"Call 112", "Blood group 0+"});

    f.languageList = Bytes(4, 0);
    const char* names[] = {"English", "Deutsch", "Francais"};
    for (std::uint32_t i = 0; i < 3; ++i) {
        Bytes entry = LanguageEntry(names[i], 12000u + 100u * i, i != 0, 0x5A17C0DEu + i);
        f.languageList.insert(f.languageList.end(), entry.begin(), entry.end());
    }
    for (int k = 0; k < 4; ++k)
        f.languageList[static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(f.languageList.size() >> (8 * k));
    return f;
}

} // namespace dcsim
