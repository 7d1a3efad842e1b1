#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelmora {

// Every fractional-to-integer conversion of the game: nearest integer, halves to the even
// neighbour. Values beyond the target's range saturate; NaN gives 0.
int64_t roundHalfEven(double value);
int16_t roundToInt16(double value);
int32_t roundToInt32(double value);
uint8_t roundToUInt8(double value);

// The integer part of a value: truncation toward zero.
int64_t integerPart(double value);

// Scores are held in tenths; shown and passed on in whole points.
inline int32_t tenthsToPoints(int32_t tenths) {
    return roundToInt32(tenths / 10.0);
}

// Shortest decimal text, "-" before a negative value, no leading blank, never an exponent.
inline std::string numberText(std::integral auto value) {
    return std::to_string(static_cast<int64_t>(value));
}
std::string numberText(double value);

// Blanks are skipped anywhere, the leading decimal number is taken (point as separator, optional
// exponent), the rest is ignored, and a text with no number gives 0. Never fails.
// A number too small for a double reads as 0, one too large as the largest double.
double lenientNumber(std::string_view text);

// The lenient number of a text with the exact plain decimal digits of what the text held (no
// exponent, no leading or trailing zeros), where a double would round a long number.
struct LenientDecimal {
    double value = 0.0;
    std::string digits = "0";
};
LenientDecimal lenientDecimal(std::string_view text);

// The whole text, blanks around it allowed, must be a number; otherwise nothing.
std::optional<double> strictNumber(std::string_view text);
// "True", "False" (any letter case) or a number, 0 meaning False.
std::optional<bool> strictBoolean(std::string_view text);
// A strict number rounded halves to even.
std::optional<int32_t> strictInteger(std::string_view text);

}  // namespace zelmora
