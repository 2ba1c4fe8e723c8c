#pragma once
// The 48-bit real of the profile, the calculation state and the table files.
//
// Layout (6 bytes): exponent byte first (bias 129, 0 means the value 0), then 39 mantissa bits
// below an implicit leading one from the lowest byte up, the sign in the top bit of the last byte.
// Arithmetic runs in long double (64-bit mantissa); every stored result goes through `Real48Round`
// so values behave as if kept in the 48-bit form.

#include <cstdint>
#include <span>
#include <stdexcept>

namespace old {

// Raised when a value does not fit the 48-bit range (or is not a number).
class EReal48Range : public std::range_error {
public:
    using std::range_error::range_error;
};

// Nearest 48-bit value (ties to even); values below the smallest magnitude become 0.
// Throws EReal48Range on overflow, infinity or NaN.
double Real48Round(long double x);

// Decodes 6 bytes; never throws.
double Real48Decode(std::span<const uint8_t, 6> bytes);
// Encodes the nearest 48-bit value of x into 6 bytes. Throws EReal48Range like Real48Round.
void Real48Encode(long double x, std::span<uint8_t, 6> out);

// Precision helpers of the calculation: x scaled by 2^n, cut to an integer, scaled back.
long double RoundToBits(int n, long double x); // nearest, ties to even
long double TruncToBits(int n, long double x); // toward zero
long double CeilToBits(int n, long double x);  // toward zero, then one step up

// Nearest integer, ties to even.
long double Rnd(long double x);

} // namespace old
