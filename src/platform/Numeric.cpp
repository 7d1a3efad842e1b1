#include "platform/Numeric.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace zelmora {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

template <typename Int>
Int saturate(double rounded) {
    if (std::isnan(rounded)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<Int>::max());
    if (rounded <= lo) return std::numeric_limits<Int>::min();
    if (rounded >= hi) return std::numeric_limits<Int>::max();
    return static_cast<Int>(rounded);
}

// A decimal number as written: its significant digits (no leading or trailing zeros) and the
// place of the decimal point, so that the value is 0.digits times ten to the power `point`.
struct Decimal {
    bool negative = false;
    std::string digits;
    int64_t point = 0;
    bool outOfRange = false;  // beyond what a double holds, either way
};

// Parses a decimal number (optional sign, digits, point, exponent) from the start of `text`;
// returns how many characters it used, 0 when there is no number.
size_t parseLeadingNumber(std::string_view text, double& value, Decimal* decimal = nullptr) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t mantissaStart = i;
    std::string digits;
    int64_t point = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        digits.push_back(text[i++]);
        ++point;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            digits.push_back(text[i++]);
    }
    if (digits.empty()) return 0;
    size_t end = i;
    int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            negativeExponent = text[j++] == '-';
        const size_t expDigits = j;
        // Far beyond any double's range, an exponent stops growing.
        constexpr int64_t kExponentCap = int64_t{1} << 40;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            exponent = std::min(kExponentCap, exponent * 10 + (text[j] - '0'));
            ++j;
        }
        if (j > expDigits) {
            end = j;
            if (negativeExponent) exponent = -exponent;
        } else {
            exponent = 0;
        }
    }
    const size_t leadingZeros = std::min(digits.find_first_not_of('0'), digits.size());
    digits.erase(0, leadingZeros);
    point += exponent - static_cast<int64_t>(leadingZeros);
    digits.erase(digits.find_last_not_of('0') + 1);

    double magnitude = 0.0;
    const auto result = std::from_chars(text.data() + mantissaStart, text.data() + end, magnitude);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small or too large for a double: below one it is too small to hold and reads as
        // 0, above one it is too large and reads as the largest double.
        magnitude = point <= 0 ? 0.0 : std::numeric_limits<double>::max();
    }
    value = negative ? -magnitude : magnitude;
    if (decimal) {
        decimal->negative = negative;
        decimal->digits = std::move(digits);
        decimal->point = point;
        decimal->outOfRange = result.ec == std::errc::result_out_of_range;
    }
    return end;
}

// The exact plain decimal text of a number that a double's range holds.
std::string plainDigits(const Decimal& d) {
    if (d.digits.empty()) return "0";
    std::string text = d.negative ? "-" : "";
    const auto count = static_cast<int64_t>(d.digits.size());
    if (d.point <= 0) {
        text += "0.";
        text.append(static_cast<size_t>(-d.point), '0');
        text += d.digits;
    } else if (d.point >= count) {
        text += d.digits;
        text.append(static_cast<size_t>(d.point - count), '0');
    } else {
        text.append(d.digits, 0, static_cast<size_t>(d.point));
        text += '.';
        text.append(d.digits, static_cast<size_t>(d.point));
    }
    return text;
}

// Blanks skipped anywhere; the first character no number is made of ends the number.
std::string compactNumber(std::string_view text) {
    std::string compact;
    compact.reserve(std::min<size_t>(text.size(), 64));
    for (char c : text) {
        if (isBlank(c)) continue;
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-' ||
              c == 'e' || c == 'E'))
            break;
        compact.push_back(c);
    }
    return compact;
}

}  // namespace

int64_t roundHalfEven(double value) {
    return saturate<int64_t>(std::nearbyint(value));
}
int16_t roundToInt16(double value) {
    return saturate<int16_t>(std::nearbyint(value));
}
int32_t roundToInt32(double value) {
    return saturate<int32_t>(std::nearbyint(value));
}
uint8_t roundToUInt8(double value) {
    return saturate<uint8_t>(std::nearbyint(value));
}
int64_t integerPart(double value) {
    return saturate<int64_t>(std::trunc(value));
}

std::string numberText(double value) {
    if (value == 0.0) return "0";
    // Plain digits, never an exponent: the shortest that reads back as the same double.
    char buffer[512];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return "0";
    return std::string(buffer, result.ptr);
}

double lenientNumber(std::string_view text) {
    double value = 0.0;
    return parseLeadingNumber(compactNumber(text), value) > 0 ? value : 0.0;
}

LenientDecimal lenientDecimal(std::string_view text) {
    LenientDecimal number;
    Decimal decimal;
    if (parseLeadingNumber(compactNumber(text), number.value, &decimal) == 0) return number;
    // What reads as 0 or as the largest double is written as such; everything else exactly.
    const bool held = !decimal.outOfRange && number.value != 0.0;
    number.digits = held ? plainDigits(decimal) : numberText(number.value);
    return number;
}

std::optional<double> strictNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && (isBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
    double value = 0.0;
    const size_t used = parseLeadingNumber(text, value);
    if (used == 0 || used != text.size()) return std::nullopt;
    return value;
}

std::optional<bool> strictBoolean(std::string_view text) {
    std::string_view t = text;
    while (!t.empty() && isBlank(t.front())) t.remove_prefix(1);
    while (!t.empty() && (isBlank(t.back()) || t.back() == '\r')) t.remove_suffix(1);
    auto equalsIgnoringCase = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    if (equalsIgnoringCase(t, "True")) return true;
    if (equalsIgnoringCase(t, "False")) return false;
    if (const auto number = strictNumber(t)) return *number != 0.0;
    return std::nullopt;
}

std::optional<int32_t> strictInteger(std::string_view text) {
    const auto number = strictNumber(text);
    if (!number) return std::nullopt;
    return roundToInt32(*number);
}

}  // namespace zelmora
