/*
 * Rounds long double values to the 48-bit real's 40 significant bits and exponent range, and
 * converts between that form and its six bytes. Real48Round is the core: Real48Encode rounds
 * first, so the bytes it writes always hold an exact 48-bit value, while Real48Decode rebuilds a
 * value from the stored bits and the implicit leading one. Rnd sets round-to-nearest for the
 * length of a single call and restores the previous mode. The bit helpers scale by 2^n, cut to an
 * integer and scale back.
 */
#include "old/Real48.h"

#include <cfenv>
#include <cmath>

namespace old {

long double Rnd(long double x) {
    // The default rounding mode rounds half to even; make that explicit.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    // nearbyint follows the current mode, which is why the mode is set first.
    const long double r = std::nearbyint(x);
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    return r;
}

double Real48Round(long double x) {
    if (std::isnan(x) || std::isinf(x))
        throw EReal48Range("Floating point overflow");
    if (x == 0)
        return 0.0;
    int k = 0;
    // Scaling f by 2^40 keeps exactly 40 significant bits, the 39 stored ones plus the implicit
    // one. For x = 1, f is 0.5, k is 1 and m is 2^39.
    long double f = std::frexp(x, &k); // |f| in [0.5, 1)
    long double m = Rnd(std::ldexp(f, 40));
    if (std::fabs(m) >= 0x1p40L) { // rounding carried into a new binary digit
        // A value of f just below 1 can round up to 2^40. Halving it restores 40 bits, and the
        // exponent takes the carry.
        m /= 2;
        ++k;
    }
    // For x = 1 the exponent byte is 1 + 128 = 129, the bias of the layout. Below 1 the value is
    // too small and becomes 0; above 255 it does not fit.
    const int exponent = k + 128;
    if (exponent < 1)
        return 0.0;
    if (exponent > 255)
        throw EReal48Range("Floating point overflow");
    return static_cast<double>(std::ldexp(m, k - 40));
}

double Real48Decode(std::span<const uint8_t, 6> b) {
    if (b[0] == 0)
        return 0.0;
    uint64_t mantissa = 0;
    // Bytes 1 to 4 form the low 32 bits, byte 5 adds bits 32 to 38, and bit 39 is the implicit
    // one. Exponent 129 with zero mantissa bits gives 2^39 × 2^−39 = 1.
    for (int i = 4; i >= 1; --i)
        mantissa = (mantissa << 8) | b[i];
    mantissa |= uint64_t(b[5] & 0x7F) << 32;
    const long double value =
        std::ldexp(static_cast<long double>(mantissa | (uint64_t(1) << 39)), b[0] - 129 - 39);
    return static_cast<double>((b[5] & 0x80) ? -value : value);
}

void Real48Encode(long double x, std::span<uint8_t, 6> out) {
    const double v = Real48Round(x);
    for (auto& byte : out)
        byte = 0;
    if (v == 0)
        return;
    int k = 0;
    const double f = std::frexp(std::fabs(v), &k);
    // The conversion is exact because v has already been rounded to 40 bits.
    const auto significand = static_cast<uint64_t>(std::ldexp(f, 40)); // 40 bits, top bit set
    const uint64_t mantissa = significand & ((uint64_t(1) << 39) - 1);
    out[0] = static_cast<uint8_t>(k + 128);
    for (int i = 1; i <= 4; ++i)
        out[i] = static_cast<uint8_t>(mantissa >> (8 * (i - 1)));
    out[5] = static_cast<uint8_t>((mantissa >> 32) & 0x7F) | (v < 0 ? 0x80 : 0x00);
}

long double RoundToBits(int n, long double x) {
    return Rnd(std::ldexp(x, n)) / std::ldexp(1.0L, n);
}

long double TruncToBits(int n, long double x) {
    return std::trunc(std::ldexp(x, n)) / std::ldexp(1.0L, n);
}

long double CeilToBits(int n, long double x) {
    // An exact value still moves one step: CeilToBits(0, 3.0) is 4, and CeilToBits(0, −2.5) is −1.
    return (std::trunc(std::ldexp(x, n)) + 1) / std::ldexp(1.0L, n);
}

} // namespace old
