// The read-all and write-changed sequences of TDCSettings over the shared link.

#include "link/CommandTable.h"
#include "link/DCSettings.h"
#include "link/LinkMonitor.h"
#include "platform/thread/WorkerThread.h"

#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <cstring>

using platform::thread::WorkerThread;

namespace {

// One sequence's exchanges: progress steps, delays, answer lengths.
class TSequence {
public:
    // Borrows the exchange and its link for a whole sequence, so both must outlive it.
    TSequence(TSettingsExchange& x) : x_(x), link_(x.Link) {}

    // Checked before every exchange. Once the link fails or the worker is asked to cancel, each
    // later read or write does nothing, leaving its field unchanged and the bar unstepped.
    bool Alive() const { return link_.LinkOK && !WorkerThread::cancelRequested(); }

    void SetMaximum(int maximum) {
        // Progress is optional: each bar call is skipped when the exchange has none, as is each
        // monitor call below.
        if (x_.Progress)
            x_.Progress->SetMaximum(maximum);
    }
    void LowerMaximum(int by) {
        if (x_.Progress)
            x_.Progress->LowerMaximum(by);
    }

    // Reads `size` bytes into `dest` after `delayMs`; an answer shorter than that fails the link.
    template <class T> void Read(T& dest, int size, const TCommandDescriptor& row, int delayMs) {
        if (!Alive())
            return;
        // The bar steps before the delay, so it moves even when the exchange then fails. The field
        // changes only on success: size 2 with answer bytes 34 12 stores 0x1234.
        Step();
        Wait(delayMs);
        if (Exchange(row, size))
            dest = T(LittleEndian(link_.Answer, 0, std::size_t(size)));
    }

    void Read(std::string& dest, int size, const TCommandDescriptor& row, int delayMs) {
        if (!Alive())
            return;
        Step();
        Wait(delayMs);
        if (Exchange(row, size))
            dest = link_.Answer.substr(0, std::size_t(size));
    }

    // A read with request data and the text exchange's delays. `size` < 0: the whole
    // length-prefixed answer.
    bool ReadWith(const std::string& data, std::string& dest, const TCommandDescriptor& row,
                  int size) {
        // Returns false when skipped or failed, and dest then keeps its old content.
        if (!Alive())
            return false;
        Step();
        Wait(link_.Timing.TextExchangeBeforeMs);
        // Works on a copy so the shared command row keeps its own data; the request bytes are
        // appended after it.
        TCommandDescriptor copy = row;
        copy.Data += data;
        bool ok = Exchange(copy, size);
        if (ok)
            dest = size < 0 ? link_.Answer : link_.Answer.substr(0, std::size_t(size));
        // The closing delay runs whether or not the exchange succeeded.
        Wait(link_.Timing.TextExchangeAfterMs);
        return ok;
    }

    // Sends `bytes` when `changed`; the bar steps either way.
    void Write(const std::string& bytes, const TCommandDescriptor& row, bool changed, int afterMs,
               int beforeMs = 0) {
        if (!Alive())
            return;
        Step();
        // An unchanged row still steps the bar, so the count matches WriteMaximum, but it costs no
        // delay.
        if (!changed)
            return;
        Wait(beforeMs);
        TCommandDescriptor copy = row;
        copy.Data += bytes;
        // The result is ignored here; only the link's own state stops the rest of the sequence.
        Exchange(copy, -1);
        Wait(afterMs);
    }
    template <class T>
    void WriteValue(T value, int size, const TCommandDescriptor& row, bool changed, int afterMs) {
        // Widens the value to 32 bits and keeps the low size bytes, little endian: an int16_t of
        // -60 with size 2 becomes C4 FF.
        Write(LittleEndianBytes(std::uint32_t(value), std::size_t(size)), row, changed, afterMs);
    }

private:
    void Step() {
        if (x_.Progress)
            x_.Progress->Step();
    }
    void Wait(int ms) {
        if (ms > 0)
            link_.Timing.Clock->Sleep(ms);
    }
    bool Exchange(const TCommandDescriptor& row, int size) {
        // Every exchange is bracketed by the monitor's begin and end calls. A negative size picks
        // the overload without an answer length.
        if (x_.Monitor)
            x_.Monitor->BeginExchange();
        bool ok = size < 0 ? link_.ExecCommand(row) : link_.ExecCommand(row, size);
        if (x_.Monitor)
            x_.Monitor->EndExchange();
        return ok;
    }

    TSettingsExchange& x_;
    TDynaIrDA& link_;
};

int ReadMaximum(const TDCSettings& s) {
    // Step counts come from the model's settings, using the gas-integration count when
    // HasGasIntegration holds. The sequences lower the maximum where they skip steps.
    const TModelSettings& m = ModelSettingsOf(s.ModelCode);
    return s.HasGasIntegration() ? m.ReadStepsWithGas : m.ReadSteps;
}

int WriteMaximum(const TDCSettings& s) {
    const TModelSettings& m = ModelSettingsOf(s.ModelCode);
    return s.HasGasIntegration() ? m.WriteStepsWithGas : m.WriteSteps;
}

bool ReadsVariant(int version) {
    // Software versions 20 to 47, and 55 and up, take the variant read. Version 50 does not, so
    // ReadAll lowers the bar by the step it skips.
    return (version >= 20 && version <= 47) || version >= 55;
}

std::string GasBlock(const TDCSettings& s) {
    // Sixteen bytes: six 2-byte little-endian maxima at 0..11, the three mixes at 12..14 and the
    // flag at 15. This is the layout ReadAll parses from cmdGetGasBlock.
    std::string b;
    for (std::uint16_t v :
         {s.PPO2Max, s.PPO2MaxT2, s.PPO2MaxT3, s.PPO2MaxUser, s.PPO2MaxT2User, s.PPO2MaxT3User})
        b += LittleEndianBytes(v, 2);
    for (std::uint8_t v : {s.MixT1, s.MixT2, s.MixT3, s.GasBlockFlag})
        b += char(v);
    return b;
}

bool GasBlockDiffers(const TDCSettings& a, const TDCSettings& b) {
    // Compares the serialized blocks, so a change in any of the ten fields counts as a difference.
    return GasBlock(a) != GasBlock(b);
}

} // namespace

std::uint32_t PCTimeClock(std::int16_t utcOffset) {
    // The PC's local time in half seconds since 1 January 2000.
    const QDateTime now = QDateTime::currentDateTime();
    // Relabels the local wall-clock fields as UTC so that msecsTo counts them without any zone
    // shift; dividing by 500 gives half seconds.
    const QDateTime local(now.date(), now.time(), QTimeZone::utc());
    const QDateTime epoch(QDate(2000, 1, 1), QTime(0, 0), QTimeZone::utc());
    // Each unit of utcOffset removes 120 half seconds, which is one minute. An offset of 60 takes
    // one hour off the local count.
    return std::uint32_t(epoch.msecsTo(local) / 500 - std::int64_t(utcOffset) * 120);
}

bool TDCSettings::ReadAll(TSettingsExchange& x, bool showProgress) {
    TSequence q(x);
    const int oldDelay = x.Link.Timing.OldModelReadDelayMs;
    // Old-generation models wait the timing's read delay before every read; new ones do not wait.
    ReadDelay = IsNewGeneration() ? 0 : std::uint32_t(oldDelay);
    auto read = [&](auto& dest, int size, const TCommandDescriptor& row) {
        q.Read(dest, size, row, int(ReadDelay));
    };
    // The model code is read first, because SetMaximum below needs it for ReadMaximum's lookup.
    read(ModelCode, 1, cmdGetModelCode);
    if (IsNewGeneration())
        read(DeviceId, 4, cmdGetDeviceId);
    // Without showProgress the maximum is left as it was, but the bar still steps.
    if (showProgress)
        q.SetMaximum(ReadMaximum(*this));

    if (IsNewGeneration()) {
        read(SwitchesA, 4, cmdGetSwitchesAExt);
    } else {
        // Seeded with the current low half, so a skipped or failed read leaves it unchanged.
        // SwitchesAsRead converts the value only while the link is still up.
        std::uint16_t low = std::uint16_t(SwitchesA);
        read(low, 2, cmdGetSwitchesA);
        if (x.Link.LinkOK)
            SwitchesA = SwitchesAsRead(low);
    }
    if (IsZenthra())
        read(SwitchesB, 4, cmdGetSwitchesB);
    else
        SwitchesB = 0xFFFFF;

    read(SerialNumber, 4, cmdGetSerialNumber);
    read(HardwareVersion, 1, cmdGetHardwareVersion);
    read(SoftwareVersion, 1, cmdGetSoftwareVersion);
    read(TotalDiveTime, 4, cmdGetTotalDiveTime);
    read(DiveCount, 2, cmdGetDiveCount);
    read(Backlight, 1, cmdGetBacklight);
    read(MixResetInterval, 1, cmdGetMixResetInterval);
    read(PPO2Max, 2, cmdGetPPO2Max);
    read(DepthLimit, 2, cmdGetDepthLimit);
    read(BatteryLevel, 2, cmdGetBatteryLevel);
    read(AmbientPressure, 2, cmdGetAmbientPressure);
    read(Value84, 2, cmdGetValue84);
    read(SOSFlag, 1, cmdGetSOSFlag);

    if (HasGasIntegration()) {
        read(WorkSensitivity, 2, cmdGetWorkSensitivity);
        read(TankReserve, 2, cmdGetTankReserve);
        read(TankWarning, 2, cmdGetTankWarning);
        if (IsKestoRul() || IsKestoQ()) {
            read(MixT1, 1, cmdGetMixT1);
            read(PairingT1, 2, cmdGetPairingT1);
            read(SOSFlags, 1, cmdGetSOSFlags);
        }
        if (IsKestoRul()) {
            read(SafetyStopTime, 1, cmdGetSafetyStopTime);
            read(PPO2MaxT2, 2, cmdGetPPO2MaxT2);
            read(PPO2MaxT3, 2, cmdGetPPO2MaxT3);
            read(MixT2, 1, cmdGetMixT2);
            read(MixT3, 1, cmdGetMixT3);
            read(PairingT2, 2, cmdGetPairingT2);
            read(PairingT3, 2, cmdGetPairingT3);
        }
    }

    if (IsNewGeneration()) {
        if (HasGasBlock()) {
            // One block read replaces the separate reads in the else branch, so the bar loses a
            // step. The block is read with no delay.
            q.LowerMaximum(1);
            std::string block;
            q.Read(block, 16, cmdGetGasBlock, 0);
            // Parsed only when all 16 bytes came back; a short answer leaves the fields as they
            // were.
            if (block.size() == 16) {
                const std::string& b = block;
                std::uint16_t* words[] = {&PPO2Max,     &PPO2MaxT2,     &PPO2MaxT3,
                                          &PPO2MaxUser, &PPO2MaxT2User, &PPO2MaxT3User};
                for (std::size_t i = 0; i < 6; ++i)
                    *words[i] = std::uint16_t(LittleEndian(b, 2 * i, 2));
                MixT1 = std::uint8_t(b[12]);
                MixT2 = std::uint8_t(b[13]);
                MixT3 = std::uint8_t(b[14]);
                GasBlockFlag = std::uint8_t(b[15]);
            }
        } else {
            read(MixT1, 1, cmdGetMixT1);
            read(PPO2MaxUser, 2, cmdGetPPO2MaxUser);
        }
        read(SafetyStopTime, 1, cmdGetSafetyStopTime);
        read(AlarmTime, 2, cmdGetAlarmTime);
        read(DeviceClock, 4, cmdGetDeviceClock);
        read(MaxDiveTimeEver, 2, cmdGetMaxDiveTimeEver);
        read(MaxDepthEver, 2, cmdGetMaxDepthEver);
        read(DisplayContrast, 1, cmdGetDisplayContrast);
        read(DiveTimeLimit, 2, cmdGetDiveTimeLimit);
        read(UTCOffset, 2, cmdGetUTCOffset);
        read(BatteryState, 1, cmdGetBatteryState);
        read(SOSFlags, 1, cmdGetSOSFlags);
        read(CapsA1, 4, cmdGetCapsA1);
        read(CapsA2, 4, cmdGetCapsA2);
        read(AmbientPressureExt, 2, cmdGetAmbientPressureExt);
        read(MBLevel, 1, cmdGetMBLevel);
        read(ValueFF36, 2, cmdGetValueFF36);
        // Caps is the union of both capability reads. The pairings are zeroed here, and only the
        // IsZenthra branch below reads them again.
        Caps = CapsA1 | CapsA2;
        PairingT1 = PairingT2 = PairingT3 = 0;
    } else {
        // The older models hold one maximum for tank 1: its user maximum mirrors it.
        PPO2MaxUser = PPO2Max;
    }

    if (IsZenthra()) {
        if (HasGasIntegration())
            read(FullTankPressure, 2, cmdGetFullTankPressure);
        // A tank counts as on when its mix, taken as a signed byte, is positive. A set high bit,
        // which WriteChanged writes for an off tank, reads as off, and so does zero.
        TankOnT2 = std::int8_t(MixT2) > 0;
        TankOnT3 = std::int8_t(MixT3) > 0;
        read(PairingT1, 2, cmdGetPairingT1);
        read(PairingT2, 2, cmdGetPairingT2);
        read(PairingT3, 2, cmdGetPairingT3);
        read(BaseHeartRate, 1, cmdGetBaseHeartRate);
        read(MaxHeartRate, 1, cmdGetMaxHeartRate);
        read(DisplayType, 1, cmdGetDisplayType);
        read(Declination, 1, cmdGetDeclination);
        read(AutoOffTime, 2, cmdGetAutoOffTime);
        read(CapsB1, 4, cmdGetCapsB1);
        read(CapsB2, 4, cmdGetCapsB2);
        if (ReadsVariant(SoftwareVersion))
            read(ModelVariant, 1, cmdGetModelVariant);
        else
            q.LowerMaximum(1);

        // Both texts are rebuilt from zeros, so no old content lingers past the lines read.
        OwnerText.assign(TextSize, '\0');
        EmergencyText.assign(TextSize, '\0');
        std::size_t ownerAt = 0, emergencyAt = 0;
        // Each block's text ends at its first zero, is cut by CutLine and gets CR LF appended. It
        // then overwrites the zeros at the running offset.
        auto append = [](std::string& text, std::size_t& at, const std::string& block) {
            std::string line = CutLine(block.substr(0, block.find('\0')));
            line += "\r\n";
            text.replace(at, line.size(), line);
            at += line.size();
        };
        // Each of the TextLines block indexes is sent as four little-endian bytes, with emergency
        // and owner blocks interleaved. A failed block is skipped, and its text offset does not
        // move.
        for (std::uint32_t b = 0; b < TextLines; ++b) {
            std::string block;
            if (q.ReadWith(LittleEndianBytes(b, 4), block, cmdGetEmergencyBlock, 32))
                append(EmergencyText, emergencyAt, block);
            if (q.ReadWith(LittleEndianBytes(b, 4), block, cmdGetOwnerBlock, 32))
                append(OwnerText, ownerAt, block);
        }
        TrimLineEnds(OwnerText);
        TrimLineEnds(EmergencyText);

        // The row carries its request data already.
        if (q.ReadWith("", LanguageList, cmdGetLanguageList, -1) &&
            (LanguageList.size() < 4 || (LanguageList.size() - 4) % 32 != 0)) {
            x.Link.LinkOK = false; // a list that ends inside an entry
        }
        std::string language;
        if (q.ReadWith("", language, cmdGetLanguage, 4))
            Language = LittleEndian(language, 0, 4) >> 16;
        Caps2 = CapsB1 | CapsB2;
    } else {
        TankOnT2 = TankOnT3 = false;
    }

    if (!IsNewGeneration()) {
        // For old models, a non-zero fixed device id from the model settings replaces the one
        // read, and Caps and DisplayContrast get fixed values.
        if (std::uint32_t id = ModelSettingsOf(ModelCode).FixedDeviceId; id != 0)
            DeviceId = std::int32_t(id);
        Caps = 0xFFFF0000;
        DisplayContrast = 1;
    }
    // Success is the link's state at the end, so any earlier failure that cleared LinkOK fails the
    // whole read.
    return x.Link.LinkOK;
}

// Sends only the fields that differ from r, the settings as last read. Fields gated on notGauge
// are never sent in gauge mode, though they still step the bar.
bool TDCSettings::WriteChanged(TSettingsExchange& x, const TDCSettings& r) {
    TSequence q(x);
    // Old-generation models wait the timing's write delay after every value sent.
    WriteDelay = IsNewGeneration() ? 0 : std::uint32_t(x.Link.Timing.OldModelWriteDelayMs);
    const int after = int(WriteDelay);
    const bool notGauge = !IsGaugeMode();
    auto write = [&](auto value, int size, const TCommandDescriptor& row, bool changed) {
        q.WriteValue(value, size, row, changed, after);
    };
    q.SetMaximum(WriteMaximum(*this));

    if (IsZenthra())
        write(SwitchesB, 4, cmdSetSwitchesB, SwitchesB != r.SwitchesB);
    if (IsNewGeneration())
        write(SwitchesA, 4, cmdSetSwitchesAExt, SwitchesA != r.SwitchesA);
    else
        write(SwitchesA, 2, cmdSetSwitchesA, SwitchesA != r.SwitchesA);
    write(Backlight, 1, cmdSetBacklight, Backlight != r.Backlight);
    write(MixResetInterval, 1, cmdSetMixResetInterval,
          notGauge && MixResetInterval != r.MixResetInterval);
    write(PPO2Max, 2, cmdSetPPO2Max, notGauge && PPO2Max != r.PPO2Max);
    // Also sent when only the salt-water setting changed and the depth limit stayed the same.
    write(DepthLimit, 2, cmdSetDepthLimit,
          DepthLimit != r.DepthLimit || IsSaltWater() != r.IsSaltWater());
    write(Value84, 2, cmdSetValue84, Value84 != r.Value84);

    if (HasGasIntegration()) {
        write(WorkSensitivity, 2, cmdSetWorkSensitivity,
              notGauge && WorkSensitivity != r.WorkSensitivity);
        write(TankReserve, 2, cmdSetTankReserve, notGauge && TankReserve != r.TankReserve);
        // The tank warning is sent in gauge mode as well when IsZenthra holds.
        write(TankWarning, 2, cmdSetTankWarning,
              (IsZenthra() || notGauge) && TankWarning != r.TankWarning);
        if (IsKestoRul() || IsKestoQ()) {
            write(MixT1, 1, cmdSetMixT1, notGauge && MixT1 != r.MixT1);
            write(PairingT1, 2, cmdSetPairingT1, PairingT1 != r.PairingT1);
        }
        if (IsKestoRul()) {
            write(SafetyStopTime, 1, cmdSetSafetyStopTime,
                  notGauge && SafetyStopTime != r.SafetyStopTime);
            write(PPO2MaxT2, 2, cmdSetPPO2MaxT2, notGauge && PPO2MaxT2 != r.PPO2MaxT2);
            write(PPO2MaxT3, 2, cmdSetPPO2MaxT3, notGauge && PPO2MaxT3 != r.PPO2MaxT3);
            write(MixT2, 1, cmdSetMixT2, notGauge && MixT2 != r.MixT2);
            write(MixT3, 1, cmdSetMixT3, notGauge && MixT3 != r.MixT3);
            write(PairingT2, 2, cmdSetPairingT2, PairingT2 != r.PairingT2);
            write(PairingT3, 2, cmdSetPairingT3, PairingT3 != r.PairingT3);
        }
    }

    if (IsNewGeneration()) {
        write(PPO2MaxUser, 2, cmdSetPPO2MaxUser, notGauge && PPO2MaxUser != r.PPO2MaxUser);
        write(SafetyStopTime, 1, cmdSetSafetyStopTime,
              notGauge && SafetyStopTime != r.SafetyStopTime);
        if (HasGasBlock()) {
            if (IsZenthra()) {
                // Encodes the tank switches into the mixes' high bit before the block is built:
                // off sets 0x80 and on clears it. This changes the object itself, and ReadAll's
                // signed test reads the switches back from it.
                MixT2 = TankOnT2 ? MixT2 & 0x7F : MixT2 | 0x80;
                MixT3 = TankOnT3 ? MixT3 & 0x7F : MixT3 | 0x80;
            }
            // One write carries the whole block whenever any of its fields differs.
            q.Write(GasBlock(*this), cmdSetGasBlock, notGauge && GasBlockDiffers(*this, r), after);
        } else {
            write(MixT1, 1, cmdSetMixT1, notGauge && MixT1 != r.MixT1);
        }
        write(AlarmTime, 2, cmdSetAlarmTime, AlarmTime != r.AlarmTime);
        // With UsePCTime, the clock is replaced by the PC's time in the computer's UTC offset and
        // is then sent if it differs from the read value.
        if (x.UsePCTime)
            DeviceClock = PCTimeClock(UTCOffset);
        write(DeviceClock, 4, cmdSetDeviceClock, DeviceClock != r.DeviceClock);
        write(DisplayContrast, 1, cmdSetDisplayContrast, DisplayContrast != r.DisplayContrast);
        write(UTCOffset, 2, cmdSetUTCOffset, UTCOffset != r.UTCOffset);
        write(DiveTimeLimit, 2, cmdSetDiveTimeLimit, DiveTimeLimit != r.DiveTimeLimit);
        write(MBLevel, 1, cmdSetMBLevel, MBLevel != r.MBLevel);
        write(ValueFF36, 2, cmdSetValueFF36, ValueFF36 != r.ValueFF36);
    }

    if (IsZenthra()) {
        if (HasGasIntegration()) {
            write(PairingT1, 2, cmdSetPairingT1, PairingT1 != r.PairingT1);
            write(PairingT2, 2, cmdSetPairingT2, PairingT2 != r.PairingT2);
            write(PairingT3, 2, cmdSetPairingT3, PairingT3 != r.PairingT3);
            write(FullTankPressure, 2, cmdSetFullTankPressure,
                  FullTankPressure != r.FullTankPressure);
        }
        write(BaseHeartRate, 1, cmdSetBaseHeartRate, BaseHeartRate != r.BaseHeartRate);
        write(MaxHeartRate, 1, cmdSetMaxHeartRate, MaxHeartRate != r.MaxHeartRate);
        write(DisplayType, 1, cmdSetDisplayType, DisplayType != r.DisplayType);
        write(AutoOffTime, 2, cmdSetAutoOffTime, AutoOffTime != r.AutoOffTime);
        write(Declination, 1, cmdSetDeclination, Declination != r.Declination);
        const auto& timing = x.Link.Timing;
        // Three bytes: a fixed two-byte prefix and the low byte of Language, with the text
        // exchange delays before and after.
        q.Write(std::string("\xFF\x03", 2) + char(Language), cmdSetLanguage, Language != r.Language,
                timing.TextExchangeAfterMs, timing.TextExchangeBeforeMs);
        auto writeText = [&](std::string& text, const std::string& reference,
                             const TCommandDescriptor& row) {
            TrimLineEnds(text);
            // An unchanged text skips all its blocks and takes their steps off the bar. A changed
            // text sends every block, each one led by its index byte.
            if (TextOf(text) == TextOf(reference)) {
                q.LowerMaximum(int(TextLines));
                return;
            }
            for (std::size_t b = 0; b < TextLines; ++b)
                q.Write(char(b) + TextBlock(text, b), row, true, timing.TextExchangeAfterMs,
                        timing.TextExchangeBeforeMs);
        };
        // The emergency text is written before the owner text, in the same order ReadAll reads
        // their blocks.
        writeText(EmergencyText, r.EmergencyText, cmdSetEmergencyBlock);
        writeText(OwnerText, r.OwnerText, cmdSetOwnerBlock);
    }
    return x.Link.LinkOK;
}
