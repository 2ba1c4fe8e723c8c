// The four sample-stream encodings: byte-coded (families 0-2, 17) and prefix-coded (16, 18, 19;
// 20; 24, 28). The stream comes from the logbook or a dive computer: every read is bounded, a
// record cut off by the end reads its missing bytes as 0, and the number of samples is capped.

#include "core/decode/DecodeProfile.h"

#include "core/base/AppContext.h"
#include "core/decode/SampleBuffers.h"
#include "models/DiveComputerModels.h"

#include <QObject>
#include <algorithm>
#include <optional>

namespace {

// Two's-complement value of the low `bits` bits of v.
int signedBits(unsigned v, int bits) {
    // bits must be at least 1. Examples: signedBits(0x7F, 7) is 127 - 128 = -1, and
    // signedBits(0x3F, 7) is 63.
    const unsigned mask = (bits >= 32) ? ~0u : ((1u << bits) - 1u);
    v &= mask;
    const unsigned sign = 1u << (bits - 1);
    return (v & sign) ? static_cast<int>(v) - static_cast<int>(1u << bits) : static_cast<int>(v);
}

// Keeps the low 16 bits as a signed value. Example: 40000 becomes -25536.
std::int16_t wrap16(int v) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
}

class StreamDecoder {
public:
    // Holds references to the profile and the stream, which must outlive the decoder. The signal
    // state and the low-pressure hold start from the family layout.
    StreamDecoder(TDecodedProfile& p, const QByteArray& stream)
        : m_p(p), m_data(stream), m_family(p.ModelFamily), m_layout(FamilyLayoutOf(m_family)) {
        m_signal = static_cast<std::uint8_t>(m_layout.InitialSignal);
        m_lowHold = m_layout.LowPressureHold;
    }

    void run() {
        // A family the logbook does not know: every byte is skipped.
        if (const TDiveComputerModel* model = FindDiveComputerModel(m_family)) {
            if (model->Encoding == TStreamEncoding::ByteCoded)
                runByteCoded();
            else
                runPrefixCoded();
        }
        // This runs for unknown families too, so every decode ends with at least one sample and a
        // surface pressure.
        finish();
    }

private:
    // --- reading
    std::uint8_t byteAt(qsizetype pos) const {
        // Reads outside the stream give 0. This is how a record cut off by the end gets its
        // missing bytes.
        return (pos >= 0 && pos < m_data.size()) ? static_cast<std::uint8_t>(m_data[pos]) : 0;
    }
    // Big-endian: the bytes 0x12 0x34 read as 0x1234.
    unsigned wordAt(qsizetype pos) const { return (byteAt(pos) << 8) | byteAt(pos + 1); }
    bool full() const { return m_stopped; }

    // --- emitting
    void emitSamples(int count) {
        // Repeats the current state count times, stopping early at the sample cap.
        for (int i = 0; i < count && !m_stopped; ++i)
            emitOne();
    }

    // Turns the current decoder state into one new sample. At the cap nothing is appended, and
    // m_stopped ends both decode loops.
    void emitOne() {
        if (static_cast<int>(m_p.Samples.size()) >= TDecodedProfile::MaxSamples) {
            m_stopped = true;
            return;
        }
        const bool byteFamily = m_layout.AlarmResetMarks;
        // Built in place: a sample is over half a kilobyte.
        TProfileSample& s = m_p.Samples.emplace_back();
        s.Index = static_cast<std::int32_t>(m_p.Samples.size() - 1);
        // m_depth is in units of 2 mbar and m_temp in units of 0.4 °C. For example, 1506 gives
        // 3012 mbar, and 52 gives 208 tenths, which is 20.8 °C.
        s.Pressure = static_cast<std::int32_t>(2u * static_cast<std::uint32_t>(m_depth));
        s.Temperature = wrap16(4 * m_temp);
        s.AlarmBits = static_cast<std::int16_t>(m_alarm);
        if (byteFamily) {
            s.StopwatchReset = (m_alarm & 0x40) ? 0 : -1;
            s.AvgDepthReset = (m_alarm & 0x1000) ? 0 : -1;
        }
        if (m_layout.AlarmSelectsTank)
            m_tank = (m_alarm & 0x400) ? 2 : (m_alarm & 0x800) ? 3 : 1;
        // Bit 0x40 also marks the safety-stop point that BuildWarningSeries counts down from.
        s.SafetyStopTimer = (m_alarm & 0x40) ? 0 : -1;
        // One-shot bits are cleared once copied, so repeated samples from a repeat record do not
        // carry them.
        if (m_layout.AlarmBit12IsReset)
            m_alarm &= ~(0x40u | 0x80u | 0x1000u);
        else
            m_alarm &= ~(0x40u | 0x80u | 0x100u);
        s.TankIndex = static_cast<std::uint8_t>(m_tank);
        const bool streamFlagKept = m_layout.KeepsStreamFlag && !m_p.IsGaugeModeNoAlarms();
        s.StreamFlag = streamFlagKept ? m_flag : 0;

        // Below the family's low-pressure level, the hold restarts and signal 1 drops to 0. At or
        // above it, 0 returns to 1, and a lost signal (3) is left as it is.
        if (m_tankPressure < m_layout.LowTankPressure) {
            m_lowHold = m_layout.LowPressureHold;
            if (m_signal == 1)
                m_signal = 0;
        } else if (m_signal == 0) {
            m_signal = 1;
        }
        s.TankPressure = m_tankPressure;
        s.HeartRate = m_heart;
        s.Bearing = m_bearing;
        s.Rbt = m_rbt;

        std::uint8_t signal = m_signal;
        // A lost signal shows as 0 unless the layout keeps it, and a tank without a transmitter
        // always shows 2.
        if (signal == 3 && !m_layout.KeepsSignal3)
            signal = 0;
        const int table = tankSlot(m_tank);
        const bool transmitter =
            m_p.TankTransmitter[table] || (m_layout.FirstTankTransmitter && table == 0);
        if (!transmitter)
            signal = 2;
        s.PressureSignal = signal;
        // RBT stays invalid for LowPressureHold samples after the pressure was last low. The hold
        // counts down one per emitted sample.
        s.RbtInvalid = (m_lowHold > 0 || m_rbtInvalid || m_p.IsGaugeMode()) ? 1 : 0;

        if (m_lowHold > 0)
            --m_lowHold;
    }

    // Slot of a tank in the per-tank tables; tank 4 (family 19) shares tank 3's.
    static int tankSlot(int tank) { return std::clamp(tank, 1, 3) - 1; }

    // Slot 1 implies three tanks. Slot 2 raises a count of 1 to 2 but never lowers a 3.
    void switchTank(int tank) {
        m_tank = tank;
        const int slot = tankSlot(tank);
        if (slot == 1)
            m_p.TanksSeen = 3;
        else if (slot == 2 && m_p.TanksSeen == 1)
            m_p.TanksSeen = 2;
    }

    // Records the earliest sample index, meaning the one the next sample will get, at which this
    // slot lost its signal. finish uses it to judge the transmitter.
    void signalLost() {
        m_signal = 3;
        const int slot = tankSlot(m_tank);
        const int n = static_cast<int>(m_p.Samples.size());
        if (!m_firstLost[slot] || n < *m_firstLost[slot])
            m_firstLost[slot] = n;
    }

    // --- families 0-2 and 17
    void runByteCoded() {
        qsizetype pos = 0;
        const qsizetype end = m_data.size();
        while (pos < end && !full()) {
            const unsigned b = byteAt(pos++);
            if (b <= 0x7F) {
                m_depth += signedBits(b, 7);
                emitOne();
            } else if (b <= 0x9F) {
                m_rbt = wrap16(m_rbt + signedBits(b, 5));
            } else if (b <= 0xAF) {
                m_tankPressure = static_cast<std::uint16_t>(m_tankPressure + signedBits(b, 4));
            } else if (b <= 0xBF) {
                m_temp = wrap16(m_temp + signedBits(b, 4));
            } else if (b <= 0xCF) {
                emitSamples(b & 0x0F);
            } else if (b <= 0xDF) {
                m_heart = wrap16(m_heart + signedBits(b, 4));
            } else if (b <= 0xEF) {
                // Bits 0-2 go to alarm bits 0-2 and bit 3 to 0x40. Example: 0xE9 sets 0x41 and
                // clears the other bits of 0x47.
                m_alarm = (m_alarm & ~0x47u) | (b & 0x07u) | ((b & 0x08u) << 3);
            } else {
                switch (b) {
                case 0xF0: {
                    const unsigned x = byteAt(pos++);
                    // Operand bits 0-2 go to alarm bits 3-5, bits 3-4 to bits 7-8, and bits 5-7 to
                    // bits 10-12. These include the tank bits 0x400 and 0x800 and the reset bit
                    // 0x1000.
                    m_alarm = (m_alarm & ~(0x38u | 0x180u | 0x1C00u)) | ((x & 0x07u) << 3) |
                              ((x & 0x18u) << 4) | ((x & 0xE0u) << 5);
                    break;
                }
                case 0xF1:
                    m_depth = static_cast<std::int16_t>(wordAt(pos));
                    pos += 2;
                    emitOne();
                    break;
                case 0xF2:
                    m_rbt = byteAt(pos++);
                    break;
                case 0xF3:
                    m_temp = wrap16(static_cast<int>(wordAt(pos)));
                    pos += 2;
                    break;
                case 0xF4:
                case 0xF5:
                case 0xF6:
                    // 0xF4-0xF6 select tanks 1-3 with an absolute 14-bit pressure.
                    switchTank(static_cast<int>(b & 3u) + 1);
                    m_tankPressure = static_cast<std::uint16_t>(wordAt(pos) & 0x3FFFu);
                    pos += 2;
                    break;
                case 0xF7:
                    m_heart = byteAt(pos++);
                    break;
                case 0xF8:
                    m_bearing = wrap16(static_cast<int>(wordAt(pos)));
                    pos += 2;
                    break;
                case 0xF9: {
                    const unsigned x = byteAt(pos++);
                    // Operand bit 0 goes to alarm bit 9, and bits 1-3 to alarm bits 13-15. Bit 1
                    // is also the stream flag, bit 2 marks the signal lost (otherwise the signal
                    // returns to 1), and bit 3 is the RBT-invalid state.
                    m_alarm =
                        (m_alarm & ~(0x200u | 0xE000u)) | ((x & 0x01u) << 9) | ((x & 0x0Eu) << 12);
                    m_flag = (x >> 1) & 1u;
                    if (x & 0x04u)
                        signalLost();
                    else
                        m_signal = 1;
                    m_rbtInvalid = (x >> 3) & 1u;
                    break;
                }
                default:
                    break; // 0xFA-0xFF
                }
            }
        }
    }

    // --- families 16, 18, 19, 20, 24, 28
    void runPrefixCoded() {
        // The record type t is the number of leading 1 bits. The bits after the first 0 form the
        // short field, and with the next byte appended they form the long field. Example: 0xC5
        // gives t = 2 with a short field of 5, and 0xFF 0x85 gives t = 9 with a rest of 0x05 in 6
        // bits.
        qsizetype pos = 0;
        const qsizetype end = m_data.size();
        while (pos < end && !full()) {
            // Leading 1 bits, counted on across 0xFF bytes; missing bytes read as 0.
            int t = 0;
            while (byteAt(pos) == 0xFF && pos < end) {
                t += 8;
                ++pos;
            }
            const unsigned typeByte = byteAt(pos);
            int ones = 0;
            while (ones < 8 && (typeByte & (0x80u >> ones)))
                ++ones;
            t += ones;
            // At t % 8 == 7 no rest bits remain, and the short field is 0.
            const int restBits = 7 - (t % 8);
            const unsigned rest = typeByte & ((1u << restBits) - 1u);
            const qsizetype next = pos + 1; // first byte after the type byte
            const int shortField = restBits > 0 ? signedBits(rest, restBits) : 0;
            const int longField = signedBits((rest << 8) | byteAt(next), restBits + 8);
            // Two bytes are read ahead whatever the record. word >> 8 is the byte after the type
            // byte, and the handler's return value decides how many are actually consumed.
            const unsigned word = wordAt(next);
            pos = next;
            if (m_layout.Dialect == TStreamDialect::Set20)
                pos += family20(t, typeByte, longField, word);
            else if (m_layout.Dialect == TStreamDialect::Set24)
                pos += family24(t, typeByte, shortField, longField, word);
            else
                pos += family16(t, typeByte, shortField, longField, word);
        }
    }

    // Each handler returns the bytes consumed after the type byte.
    int family20(int t, unsigned typeByte, int longField, unsigned word) {
        switch (t) {
        case 0:
            // The 15-bit long field splits into an 8-bit depth delta and a 7-bit tank-pressure
            // delta. Example: type 0x03 with next byte 0xFE gives depth -2 and pressure +3.
            m_depth += signedBits(static_cast<unsigned>(longField), 8);
            m_tankPressure = static_cast<std::uint16_t>(
                m_tankPressure + signedBits(static_cast<unsigned>(longField) >> 8, 7));
            emitOne();
            return 1;
        case 1:
            // For t = 1 the low 6 bits of the type byte are exactly the rest field.
            m_rbt = wrap16(m_rbt + signedBits(typeByte, 6));
            return 0;
        case 2:
            m_temp = wrap16(m_temp + signedBits(typeByte, 5));
            return 0;
        case 3:
            m_tankPressure = static_cast<std::uint16_t>(m_tankPressure + longField);
            return 1;
        case 4:
            m_depth += longField;
            emitOne();
            return 1;
        case 5:
            m_temp = wrap16(m_temp + longField);
            return 1;
        case 6:
            m_alarm = word >> 8;
            return 1;
        case 7:
            emitSamples(static_cast<int>(word >> 8));
            return 1;
        case 8:
            m_depth = static_cast<std::int16_t>(word);
            emitOne();
            return 2;
        case 9:
            m_tankPressure = static_cast<std::uint16_t>(word);
            return 2;
        case 10:
            m_temp = wrap16(static_cast<int>(word));
            return 2;
        case 11:
            m_rbt = wrap16(longField);
            return 1;
        default:
            return 0;
        }
    }

    int family16(int t, unsigned typeByte, int shortField, int longField, unsigned word) {
        switch (t) {
        case 0:
            m_depth += shortField;
            emitOne();
            return 0;
        case 1:
            m_temp = wrap16(m_temp + shortField);
            return 0;
        case 2:
            // For t = 2 the 5-bit rest is an unsigned repeat count.
            emitSamples(static_cast<int>(typeByte & 0x1Fu));
            return 0;
        case 3:
            // Type bits 0-1 go to alarm bits 0-1. In Set19, bit 2 goes to 0x40 and bit 3 to
            // 0x1000. Otherwise, bits 2-3 go to 0x40 and 0x80. Only the masked bits survive from
            // before.
            if (m_layout.Dialect == TStreamDialect::Set19)
                m_alarm = (m_alarm & 0x0F80u) | (typeByte & 0x03u) | ((typeByte & 0x04u) << 4) |
                          ((typeByte & 0x08u) << 9);
            else
                m_alarm = (m_alarm & 0x0700u) | (typeByte & 0x03u) | ((typeByte & 0x0Cu) << 4);
            return 0;
        case 4:
            m_depth += longField;
            emitOne();
            return 1;
        case 5:
            m_temp = wrap16(m_temp + longField);
            return 1;
        case 6:
            m_depth = static_cast<std::int16_t>(word);
            emitOne();
            return 2;
        case 7:
            m_temp = wrap16(static_cast<int>(word));
            return 2;
        case 8:
            if (m_layout.Dialect == TStreamDialect::Set19) {
                // In Set19, five type bits go to alarm bits 7-11, and bits 3-4 of the same byte
                // pick tanks 1-4. Otherwise, bits 0-1 and 2-6 go to alarm bits 0-1 and 6-10, and
                // everything else is cleared.
                m_alarm = (m_alarm & (0x03u | 0x40u | 0x1000u)) | ((typeByte & 0x1Fu) << 7);
                switchTank(static_cast<int>((typeByte >> 3) & 0x03u) + 1);
            } else {
                m_alarm = (typeByte & 0x03u) | (((typeByte >> 2) & 0x1Fu) << 6);
            }
            return 0;
        default:
            return 0;
        }
    }

    int family24(int t, unsigned typeByte, int shortField, int longField, unsigned word) {
        switch (t) {
        case 0:
        case 3:
        case 4:
        case 5:
        case 7:
            return family20(t, typeByte, longField, word);
        case 1:
            if (!m_rbtInvalid)
                m_rbt = wrap16(m_rbt + shortField);
            return 0;
        case 2:
            m_temp = wrap16(m_temp + shortField);
            return 0;
        case 6:
            // The 9-bit signed field is widened through int16, so a negative value sets the high
            // alarm bits: -1 gives 0xFFFF.
            m_alarm = static_cast<std::uint16_t>(static_cast<std::int16_t>(longField));
            return 1;
        case 8:
            m_depth = static_cast<std::int16_t>(word);
            emitOne();
            return 2;
        case 9:
            m_temp = wrap16(static_cast<int>(word));
            return 2;
        case 10:
        case 11:
        case 12:
            // Records 10-12 are tanks 1-3. Before the first sample only tank 1's record takes
            // effect, though all three still consume their two bytes.
            if (!m_p.Samples.empty() || t == 10) {
                m_tank = t - 9;
                m_flag = typeByte & 1u;
                if (typeByte & 2u) {
                    signalLost();
                } else {
                    m_signal = 1;
                    m_tankPressure = static_cast<std::uint16_t>(word);
                }
                if (t == 11)
                    m_p.TanksSeen = 3;
                else if (t == 12 && m_p.TanksSeen == 1)
                    m_p.TanksSeen = 2;
            }
            return 2;
        case 13:
            // The 10-bit field runs from -512 to 511. Values above 255 mark RBT invalid and leave
            // the last RBT in place.
            m_rbtInvalid = longField > 255;
            if (!m_rbtInvalid)
                m_rbt = wrap16(longField);
            return 1;
        default:
            return 0;
        }
    }

    void finish() {
        // The cap leaves a diagnostic carrying the number of samples kept.
        if (m_stopped) {
            m_p.SampleLimitReached = true;
            m_p.Diagnostics.push_back(
                {TDecodeDiagnosticKind::ProfileTooLong,
                 QObject::tr("This dive's profile is longer than 48 hours; only its first 48 "
                             "hours are shown."),
                 static_cast<int>(m_p.Samples.size())});
        }
        if (m_p.Samples.empty())
            emitOne();
        // The first sample's pressure becomes the surface pressure that BuildSeries subtracts for
        // every depth.
        m_p.SurfacePressure = static_cast<std::uint16_t>(m_p.Samples.front().Pressure);
        const int count = static_cast<int>(m_p.Samples.size());
        for (int slot = 0; slot < 3; ++slot) {
            // A transmitter is dropped if its signal was lost before the last 75 samples. Example:
            // with 1000 samples, a loss at 900 drops it, because 925 > 900, while a loss at 950
            // keeps it.
            if (m_firstLost[slot] && count - 75 > *m_firstLost[slot])
                m_p.TankTransmitter[slot] = false;
        }
        // Slots for tanks never seen lose their transmitter, matching the tanks BuildSeries
        // counts.
        if (m_p.TanksSeen == 1) {
            m_p.TankTransmitter[1] = false;
            m_p.TankTransmitter[2] = false;
        } else if (m_p.TanksSeen == 2) {
            m_p.TankTransmitter[1] = false;
        }
    }

    TDecodedProfile& m_p;
    const QByteArray& m_data;
    const int m_family;
    const TFamilyLayout& m_layout;
    bool m_stopped = false;

    std::int32_t m_depth = 0; // units of 2 mbar
    std::int16_t m_temp = 0;  // units of 0.4 deg C
    // Wraps as a 16-bit value under deltas.
    std::uint16_t m_tankPressure = 0;
    std::int16_t m_heart = 0;
    // RBT starts at 99 until the stream sets it.
    std::int16_t m_rbt = 99;
    unsigned m_alarm = 0; // low 16 bits in use
    std::int16_t m_bearing = -1;
    int m_tank = 1;
    std::uint8_t m_flag = 0;
    bool m_rbtInvalid = false;
    std::uint8_t m_signal = 1;
    int m_lowHold = 0;
    // Earliest lost-signal sample per slot. It stays empty if the signal was never lost.
    std::optional<int> m_firstLost[3];
};

} // namespace

void TDecodedProfile::DecodeStream(const QByteArray& Profile) {
    // The reserve is only a hint: repeat records can emit many samples from one byte. The extra
    // one covers the sample finish adds for an empty stream.
    Samples = decode::TakeSampleBuffer();
    Samples.reserve(std::min<qsizetype>(Profile.size() + 1, MaxSamples));
    StreamDecoder(*this, Profile).run();
}
