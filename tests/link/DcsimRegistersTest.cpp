// The simulated computer of every model answers the settings' registers in their widths, with
// factory values in the units and ranges the settings window works with, keeps what is written,
// and takes its capability words from the command line.

#include "ModelRegisters.h"
#include "SimFixture.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// One simulator configuration: its command line and the model and gas flag the checks need to
// know.
struct Profile {
    std::vector<std::string> args;
    int model;
    bool gas; // model 17 with gas integration
};
// Model 17 appears twice, with and without gas integration; every other model once.
const Profile Profiles[] = {
    {{"--model", "16"}, 16, false},         {{"--model", "17"}, 17, false},
    {{"--model", "17", "--gas"}, 17, true}, {{"--model", "18"}, 18, false},
    {{"--model", "19"}, 19, false},         {{"--model", "20"}, 20, false},
    {{"--model", "24"}, 24, false},         {{"--model", "28"}, 28, false},
};

// Renders a byte string as hex for messages and comparisons, reading the chars as unsigned bytes.
std::string Hex(const std::string& bytes) {
    return dcsim::Hex(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Joins the arguments with a trailing blank after each one, for trace output only.
std::string Text(const Profile& p) {
    std::string out;
    for (const std::string& a : p.args)
        out += a + " ";
    return out;
}

// Copies a command row and appends the payload to its Data, leaving the shared row unchanged.
TCommandDescriptor With(const TCommandDescriptor& row, const std::string& data) {
    TCommandDescriptor copy = row;
    copy.Data += data;
    return copy;
}

// What a read-all learnt, as far as the ranges depend on it.
struct Device {
    // model and gas come from the profile; switchesA and deviceId are filled in as their registers
    // are read.
    int model = 0;
    bool gas = false;
    std::uint32_t switchesA = 0, deviceId = 0;
    // Bit 0x4000 of the switch word selects feet.
    bool Feet() const { return switchesA & 0x4000; }
    // Bit 0x100000 of the switch word selects salt water.
    bool Salt() const { return switchesA & 0x100000; }
    // Model 17 keeps psi in its own bit 0x40000; other models show psi whenever they show feet.
    bool Psi() const { return model == 17 ? (switchesA & 0x40000) != 0 : Feet(); }
    bool Rul2G() const { return deviceId == 0x3D6F7FFE; }
    bool NewGen() const { return model >= 17 && model <= 19; }
};

long Round(double v) {
    return std::lrint(v);
} // halves to even

// The depth limit lies on a position of the window's up-down and comes back from it unchanged.
bool DepthOnStep(std::uint32_t d, const Device& dev) {
    // Model 17 and the one identifier tested here use the finer up-down step: 5 instead of 10 in
    // feet, 1 instead of 5 in metres.
    const bool fine = dev.model == 17 || dev.Rul2G();
    long p, back;
    if (dev.Feet()) {
        const int s = fine ? 5 : 10;
        if (dev.Salt()) {
            // Salt water in feet is converted with integer arithmetic; the raw value must survive
            // the round trip exactly.
            p = Round(d * 100.0 / (3124.0 * s)) * s;
            back = 3124 * p / 100;
        } else {
            p = Round(d * 3.2808398950131235 / (100.0 * s)) * s;
            // Fresh water in feet converts through the foot factor and back, rounding both ways.
            back = Round(p * 100 / 3.2808398950131235);
        }
        // Feet must fall in 20 to 420 and convert back to the raw value exactly.
        return p >= 20 && p <= 420 && back == d;
    }
    // Metric example: d = 3000, fresh, coarse step 5 gives p = Round(3000 / 500) * 5 = 30 and back
    // = 3000, so it passes.
    const int s = fine ? 1 : 5;
    if (dev.Salt()) {
        p = Round(d * 10.0 / (1025.0 * s)) * s;
        // Salt example: d = 3075, step 5 gives p = Round(30750 / 5125) * 5 = 30 and back = 30 *
        // 1025 / 10 = 3075.
        back = p * 1025 / 10;
    } else {
        p = Round(d / (100.0 * s)) * s;
        back = p * 100;
    }
    // Metres must fall in 5 to 100 and convert back to the raw value exactly.
    return p >= 5 && p <= 100 && back == d;
}

// A pressure in 1/128 bar on a step of the window's bar or psi up-down.
struct PressureRange {
    // Step, lowest and highest value of the up-down in bar, then the same three in psi.
    int barStep, barLow, barHigh, psiStep, psiLow, psiHigh;
};
// Snaps the value to the nearest step in the shown unit and requires the range and an exact round
// trip back to 1/128 bar.
bool PressureOnStep(std::uint32_t v, bool psi, const PressureRange& r) {
    if (psi) {
        const long p = Round(v * 14.50377 / (128.0 * r.psiStep)) * r.psiStep;
        return p >= r.psiLow && p <= r.psiHigh && Round(p * 128 / 14.50377377302092) == v;
    }
    // Bar example: v = 6400 with barStep 5 gives p = Round(10) * 5 = 50, and 50 * 128 is 6400
    // again.
    const long p = Round(v / (128.0 * r.barStep)) * r.barStep;
    return p >= r.barLow && p <= r.barHigh && static_cast<std::uint32_t>(p * 128) == v;
}

// The step is counted from low: Between(1150, 1000, 1950, 50) holds because 150 is a multiple of
// 50.
bool Between(long v, long low, long high, long step = 1) {
    return v >= low && v <= high && (v - low) % step == 0;
}

bool OneOf(std::uint32_t v, std::initializer_list<std::uint32_t> values) {
    return std::find(values.begin(), values.end(), v) != values.end();
}

// ppO2 maxima in the 1000 to 1950 range, on steps of 50.
bool PPO2Ok(std::uint32_t v) {
    return Between(v, 1000, 1950, 50);
}
// Zero marks an unused mix; any other mix must be 21 to 100 percent... that is, 20 to 100.
bool MixOk(std::uint32_t v) {
    return v == 0 || Between(v, 20, 100);
}

// Reads the low 16 bits as signed, so 0xFFC4 gives -60.
std::int16_t Signed16(std::uint32_t v) {
    return static_cast<std::int16_t>(v & 0xFFFF);
}

// The ranges of the settings window (empty when the value fits).
std::string Check(const TCommandDescriptor* row, std::uint32_t v, const Device& d) {
    // The ternary binds after ||: the first mix may reach 100 outside models 17 to 19 or when
    // identifier bit 0x40 is set, and 50 otherwise.
    const int maxO2 = !d.NewGen() || (d.deviceId & 0x40) ? 100 : 50;
    struct Rule {
        const TCommandDescriptor* row;
        bool ok;
    } rules[] = {
        {&cmdGetModelCode, v == static_cast<std::uint32_t>(d.model)},
        {&cmdGetSafetyStopTime, Between(v, 1, 5)},
        {&cmdGetMixResetInterval,
         OneOf(v, {1, 2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 18, 24, 36, 48, 0})},
        {&cmdGetPPO2Max, PPO2Ok(v) && (!d.NewGen() || Between(v, 1200, 1600))},
        {&cmdGetPPO2MaxUser, PPO2Ok(v) && v <= 1600},
        {&cmdGetPPO2MaxT2, PPO2Ok(v)},
        {&cmdGetPPO2MaxT3, PPO2Ok(v)},
        {&cmdGetMixT1, Between(v, 21, maxO2)},
        {&cmdGetMixT2, MixOk(v)},
        {&cmdGetMixT3, MixOk(v)},
        {&cmdGetDepthLimit, DepthOnStep(v, d)},
        {&cmdGetAmbientPressure, Between((v + 1) * 32768 / 33414, 800, 1100)},
        {&cmdGetAmbientPressureExt, Between(v, 800, 1100)},
        {&cmdGetWorkSensitivity,
         OneOf(v, {3200, 3456, 3712, 3968, 4224, 4480, 4736, 4992,  5276,  5632,  6016,  6272, 6656,
                   7040, 7424, 7808, 8320, 8704, 9216, 9728, 10240, 10752, 11264, 11776, 12416})},
        {&cmdGetTankReserve, PressureOnStep(v, d.Psi(), {5, 20, 120, 50, 300, 1750})},
        {&cmdGetTankWarning, PressureOnStep(v, d.Psi(), {5, 50, 200, 50, 750, 2900})},
        {&cmdGetFullTankPressure, PressureOnStep(v, d.Psi(), {10, 100, 300, 100, 1500, 4500})},
        {&cmdGetSOSFlag, v == 0},
        {&cmdGetSOSFlags, v == 0},
        {&cmdGetDisplayContrast, d.model == 17 ? Between(v, 28, 42) : Between(v, 1, 12)},
        {&cmdGetDiveTimeLimit, Between(v, 5, d.model == 17 ? 995 : 195, 5)},
        {&cmdGetAlarmTime, v < 24 * 60},
        {&cmdGetUTCOffset, Between(Signed16(v), -780, 780, 15)},
        {&cmdGetBatteryState, Between(v, 1, 6)},
        {&cmdGetMBLevel, Between(v, 0, 5)},
        {&cmdGetMaxHeartRate, Between(v, 140, 220)},
        {&cmdGetBaseHeartRate, Between(v, 60, 120)},
        {&cmdGetDisplayType, Between(v, 0, 3)},
        {&cmdGetDeclination, Between(static_cast<std::int8_t>(v), -90, 90)},
        {&cmdGetAutoOffTime, OneOf(v, {5, 10, 15, 30, 60, 255})},
        {&cmdGetLanguage, Between(v >> 16, 1, 3) && (v & 0xFFFF) == 0x03FF},
        // Identifiers the settings defaults know: any on model 17 (its sign tells the gas
        // integration), listed ones on 18 and 19.
        {&cmdGetDeviceId, d.model == 17 ? ((v >> 31) != 0) == d.gas
                                        : OneOf(v, {0x0440793E, 0x0448793E, 0x3C6F7FFE, 0x0440F038,
                                                    0x0640F038, 0x3D6F7FFE})},
        // Factory units are metric: no feet, no Fahrenheit, no psi.
        {&cmdGetSwitchesAExt, (v & 0xC000) == 0 && (d.model != 17 || !(v & 0x40000))},
        {&cmdGetSwitchesA, (v & 0xC000) == 0},
    };
    // The first rule whose row matches decides; a row not listed passes with an empty result.
    for (const Rule& r : rules)
        if (r.row == row)
            return r.ok ? std::string() : "out of range: " + std::to_string(v);
    return {};
}

// The fields of the gas block: six ppO2 maxima (absolute of tanks 1, 2, D, then the diver's),
// three mixes (bit 7 of tanks 2 and D on model 17: off) and the flag.
std::string CheckGasBlock(const std::string& b, const Device& d) {
    // Expects at least 15 bytes: six 16-bit maxima at offsets 0 to 10, then the mixes at 12, 13
    // and 14.
    std::string faults;
    for (int i = 0; i < 6; ++i) {
        const std::uint32_t ppo2 = LittleEndian(b, 2 * i, 2);
        // Entries 0 and 3 are tank 1; its absolute maximum must lie in 1200 to 1600, the diver's
        // in 1000 to 1600.
        const bool tank1 = i == 0 || i == 3;
        if (!PPO2Ok(ppo2) || (tank1 && !Between(ppo2, i == 0 ? 1200 : 1000, 1600)))
            faults += " ppO2 " + std::to_string(i) + "=" + std::to_string(ppo2);
    }
    // On model 17 bit 7 of the tank 2 and D mixes is an off flag, so it is masked before the mix
    // check.
    const std::uint32_t mask = d.model == 17 ? 0x7F : 0xFF;
    // Tank 1's mix is never masked and may not be zero.
    if (!Between(static_cast<std::uint8_t>(b[12]), 21, 100) ||
        !MixOk(static_cast<std::uint8_t>(b[13]) & mask) ||
        !MixOk(static_cast<std::uint8_t>(b[14]) & mask))
        faults += " mixes";
    return faults;
}

// A directory of 32-byte language entries; names padded with blanks, no zero bytes in them.
std::string CheckLanguageList(const std::string& list) {
    // A 4-byte header and at least one 32-byte entry: 68 bytes pass, 50 fail.
    if (list.size() < 4 + 32 || (list.size() - 4) % 32 != 0)
        return "size " + std::to_string(list.size());
    for (std::size_t at = 4; at < list.size(); at += 32) {
        // Each entry's name is the 16 bytes at offset 12.
        const std::string name = list.substr(at + 12, 16);
        // Byte 6 of each entry must be 3, and its first four bytes, read little-endian, must
        // exceed 32.
        if (list[at + 6] != 3 || LittleEndian(list, at, 4) <= 32)
            return "entry at " + std::to_string(at);
        // The name must hold no zero byte, end in a blank and not start with one.
        if (name.find('\0') != std::string::npos || name.back() != ' ' || name.front() == ' ')
            return "name '" + name + "'";
    }
    return {};
}

class DcsimRegisters : public SimFixture {
protected:
    // One exchange under a hang guard, so a register the computer leaves unanswered fails.
    bool Exchange(const TCommandDescriptor& row, int width) {
        Watchdog dog(link);
        // A negative width calls the overload without a width.
        return width < 0 ? link.ExecCommand(row) : link.ExecCommand(row, width);
    }
};

TEST_F(DcsimRegisters, EveryModelAnswersItsReadsInWidthAndRange) {
    for (const Profile& p : Profiles) {
        SCOPED_TRACE(Text(p));
        sims.clear();
        Sim(p.args);
        ASSERT_TRUE(Open());
        Device d;
        d.model = p.model;
        d.gas = p.gas;
        // The sequence reads the switch word and identifier first; the ranges depend on them.
        for (const RegisterRead& r : ReadsOf(p.model, p.gas, p.model == 17 ? 55 : 30)) {
            // Identifies the register in failure messages by its data bytes in hex and its command
            // number.
            const std::string name = Hex(r.row->Data) + " " + std::to_string(r.row->Command);
            ASSERT_TRUE(Exchange(With(*r.row, r.data), r.width)) << name << link.StatusText();
            // The one read with a negative width returns the language directory, which is checked
            // as a whole.
            if (r.width < 0) {
                EXPECT_EQ(CheckLanguageList(link.Answer), "");
                continue;
            }
            ASSERT_EQ(link.Answer.size(), static_cast<std::size_t>(r.width)) << name;
            // Only the first four bytes form the value; wider answers are checked field by field
            // below.
            const std::uint32_t v = LittleEndian(link.Answer, 0, std::min(r.width, 4));
            // Remembered for the rules of the later reads, which is why the order of the sequence
            // matters.
            if (r.row == &cmdGetSwitchesAExt || r.row == &cmdGetSwitchesA)
                d.switchesA = v;
            if (r.row == &cmdGetDeviceId)
                d.deviceId = v;
            if (r.row == &cmdGetGasBlock)
                EXPECT_EQ(CheckGasBlock(link.Answer, d), "");
            else if (r.row == &cmdGetOwnerBlock || r.row == &cmdGetEmergencyBlock)
                EXPECT_EQ(link.Answer[31], '\0') << "a line of at most 31 bytes";
            else
                EXPECT_EQ(Check(r.row, v, d), "") << name;
        }
        // Reads the second switch word and both second capability words, which only model 17 is
        // asked for here.
        if (p.model == 17) {
            // ppO2 maximum in force; no warning the second capability words take away.
            ASSERT_TRUE(Exchange(cmdGetSwitchesB, 4));
            const std::uint32_t b = LittleEndian(link.Answer, 0, 4);
            ASSERT_TRUE(Exchange(cmdGetCapsB1, 4));
            std::uint32_t caps2 = LittleEndian(link.Answer, 0, 4);
            ASSERT_TRUE(Exchange(cmdGetCapsB2, 4));
            caps2 |= LittleEndian(link.Answer, 0, 4);
            // Both bits of 0xC0 must be set.
            EXPECT_EQ(b & 0xC0, 0xC0u);
            // No switch bit may also be set in either second capability word.
            EXPECT_EQ(b & caps2, 0u);
        }
        link.CloseClient();
    }
}

TEST_F(DcsimRegisters, WritesAreKeptInTheirWidthAndLogged) {
    for (const Profile& p : Profiles) {
        SCOPED_TRACE(Text(p));
        sims.clear();
        // Kept to read the simulator's request log at the end.
        dcsim::Simulator& sim = Sim(p.args);
        ASSERT_TRUE(Open());
        std::vector<std::string> sent;
        // Records every request as hex whether or not the exchange succeeded, to compare with the
        // log afterwards.
        auto exchange = [&](const TCommandDescriptor& row, int width) {
            const bool ok = Exchange(row, width);
            sent.push_back(Hex(link.Request));
            return ok;
        };
        int n = 0;
        for (const RegisterWrite& w : WritesOf(p.model, p.gas)) {
            std::string value;
            // Byte i of write n is 0x21 + 3n + i, so each write gets printable bytes that differ
            // from the previous ones: n = 0, width 2 sends 21 22, n = 1 sends 24 25.
            for (int i = 0; i < w.width; ++i)
                value += static_cast<char>(0x21 + 3 * n + i);
            ++n;
            ASSERT_TRUE(exchange(With(*w.write, value), 0));
            ASSERT_TRUE(exchange(*w.read, w.width));
            // The read back must return exactly the written bytes in the register's width.
            EXPECT_EQ(Hex(link.Answer), Hex(value)) << Hex(w.write->Data);
        }
        if (p.model >= 17 && p.model <= 19) {
            ASSERT_TRUE(exchange(With(cmdSetDeviceClock, LittleEndianBytes(0x1234567, 4)), 0));
            ASSERT_TRUE(exchange(cmdGetDeviceClock, 4));
            // The unsigned difference tolerates the clock having advanced by up to 4; a clock that
            // went back wraps to a huge value and fails.
            EXPECT_LE(LittleEndian(link.Answer, 0, 4) - 0x1234567u, 4u); // it runs on
        }
        if (p.model == 17) {
            // Little-endian, the third byte 0x02 lands in bits 16 to 23, so the language read back
            // must be 2.
            ASSERT_TRUE(exchange(With(cmdSetLanguage, std::string("\xFF\x03\x02", 3)), 0));
            ASSERT_TRUE(exchange(cmdGetLanguage, 4));
            EXPECT_EQ(LittleEndian(link.Answer, 0, 4) >> 16, 2u);
            // Ten characters padded with 22 zero bytes make the 32 bytes a block read returns.
            const std::string line = std::string("Line seven") + std::string(22, '\0');
            for (const TCommandDescriptor* pair : {&cmdSetOwnerBlock, &cmdSetEmergencyBlock}) {
                const TCommandDescriptor& read =
                    pair == &cmdSetOwnerBlock ? cmdGetOwnerBlock : cmdGetEmergencyBlock;
                // The write carries a leading byte 7 and the read passes 7 as a 4-byte
                // little-endian value; the 32 bytes returned must equal the line.
                ASSERT_TRUE(exchange(With(*pair, "\x07" + line), 0));
                ASSERT_TRUE(exchange(With(read, LittleEndianBytes(7, 4)), 32));
                EXPECT_EQ(link.Answer, line);
            }
        }
        // The simulator's log must hold the same requests, in the same order, as were sent.
        EXPECT_EQ(RequestsWhenLogged(sim, sent.size()), sent);
        link.CloseClient();
    }
}

TEST_F(DcsimRegisters, CapabilityWordsComeFromTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        std::uint32_t a1, a2, b1, b2;
    } cases[] = {
        {{"--model", "17", "--caps", "1,2,3,4"}, 1, 2, 3, 4},
        {{"--model", "17", "--caps=0xFFFF0000,0x80"}, 0xFFFF0000, 0x80, 0x3F000000, 0},
        {{"--model", "17", "--gas", "--caps", "a,b,C,dEADbeef"}, 0xA, 0xB, 0xC, 0xDEADBEEF},
        {{"--model", "17", "--gas"}, 0, 0, 0, 0},
        {{"--model", "18", "--caps", "40000,0"}, 0x40000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The last argument is the capability list or the flag that stands in its place.
        SCOPED_TRACE(c.args.back());
        sims.clear();
        Sim(c.args);
        ASSERT_TRUE(Open());
        std::vector<std::uint32_t> words;
        const bool zenthra = c.args[1] == "17";
        for (const TCommandDescriptor* row :
             {&cmdGetCapsA1, &cmdGetCapsA2, &cmdGetCapsB1, &cmdGetCapsB2}) {
            // Other models are only asked for the first pair; zeros are appended so every case
            // compares four words.
            if (!zenthra && words.size() == 2)
                break; // the second pair is model 17's
            ASSERT_TRUE(Exchange(*row, 4));
            words.push_back(LittleEndian(link.Answer, 0, 4));
        }
        if (!zenthra)
            words.insert(words.end(), {0, 0});
        EXPECT_EQ(words, (std::vector<std::uint32_t>{c.a1, c.a2, c.b1, c.b2}));
        link.CloseClient();
    }
    // Refused lists: one, three or five words, an empty field, a non-hex digit, nine digits beyond
    // 32 bits and an empty list.
    for (const char* bad : {"1", "1,2,3", "1,2,3,4,5", "1,,2", "x1,2", "123456789,1", ""}) {
        dcsim::Options o;
        bool help = false;
        std::string error;
        EXPECT_FALSE(dcsim::ParseOptions({"--caps", bad}, o, help, error)) << bad;
        // Unlike the option test, the message only needs to mention --caps somewhere.
        EXPECT_NE(error.find("--caps"), std::string::npos) << bad;
    }
    // The help text must show the list syntax with the second pair optional.
    EXPECT_NE(dcsim::HelpText().find("--caps A1,A2[,B1,B2]"), std::string::npos);
}

} // namespace
