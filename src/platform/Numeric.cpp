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

// Parses a decimal number (optional sign, digits, point, exponent) from the start of `text`;
// returns how many characters it used, 0 when there is no number.
size_t parseLeadingNumber(std::string_view text, double& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t mantissaStart = i;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
    }
    if (digits == 0) return 0;
    size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const size_t expDigits = j;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
        if (j > expDigits) end = j;
    }
    double magnitude = 0.0;
    const auto result = std::from_chars(text.data() + mantissaStart, text.data() + end, magnitude);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the exponent's sign tells which.
        const auto e = text.find_first_of("eE", mantissaStart);
        const bool tiny = e != std::string_view::npos && e + 1 < end && text[e + 1] == '-';
        magnitude = tiny ? 0.0 : std::numeric_limits<double>::max();
    }
    value = negative ? -magnitude : magnitude;
    return end;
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
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<int64_t>(value));
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

double lenientNumber(std::string_view text) {
    std::string compact;
    compact.reserve(std::min<size_t>(text.size(), 64));
    for (char c : text) {
        if (isBlank(c)) continue;
        // Only the characters a number can be made of matter; the first other one ends it.
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-' ||
              c == 'e' || c == 'E'))
            break;
        compact.push_back(c);
    }
    double value = 0.0;
    return parseLeadingNumber(compact, value) > 0 ? value : 0.0;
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
