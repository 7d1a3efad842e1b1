/*
 * Pins down how numbers are rounded to integers, written as plain decimal text and read back from
 * text. Two families of readers are set against each other: the lenient ones make a number of
 * whatever they are given, falling back to 0, while the strict ones return nothing for text that
 * is not entirely a number, or for the boolean reader a known word. The writer and the lenient
 * reader share one promise, that the digits produced hold no exponent. Extreme values are tied to
 * the limits of a double.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/Numeric.h"

namespace zelmora {
namespace {

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    const struct {
        double value;
        int64_t rounded;
    } cases[] = {{2.5, 2},  {3.5, 4},   {-0.5, 0},      {-1.5, -2},     {0.49, 0},
                 {2.51, 3}, {-2.5, -2}, {4123.4, 4123}, {3000.5, 3000}, {3001.5, 3002}};
    for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.value), c.rounded) << c.value;
}

// Converting an out-of-range double with a plain cast is undefined in C++, so the result has to be
// clamped first. NaN compares false with both limits and therefore needs its own answer, 0.
TEST(Rounding, SaturatesAtTheTargetWidthAndMapsNaNToZero) {
    EXPECT_EQ(roundToInt16(1e9), std::numeric_limits<int16_t>::max());
    EXPECT_EQ(roundToInt16(-1e9), std::numeric_limits<int16_t>::min());
    EXPECT_EQ(roundToInt32(std::numeric_limits<double>::infinity()),
              std::numeric_limits<int32_t>::max());
    EXPECT_EQ(roundToInt32(std::nan("")), 0);
    EXPECT_EQ(roundToUInt8(-3.0), 0);
}

TEST(Rounding, IntegerPartTruncatesTowardZero) {
    EXPECT_EQ(integerPart(6.99), 6);
    EXPECT_EQ(integerPart(-6.99), -6);
    // The product is just under 7, and truncation must not lift it to 7.
    EXPECT_EQ(integerPart(0.999999f * 7), 6);
}

// The argument counts tenths, so 30005 stands for 3000.5 and becomes 3000, while 30015 stands for
// 3001.5 and becomes 3002.
TEST(Rounding, TenthsBecomePointsHalvesToEven) {
    EXPECT_EQ(tenthsToPoints(25), 2);
    EXPECT_EQ(tenthsToPoints(35), 4);
    EXPECT_EQ(tenthsToPoints(41234), 4123);
    EXPECT_EQ(tenthsToPoints(30005), 3000);
    EXPECT_EQ(tenthsToPoints(30015), 3002);
}

TEST(NumberText, IsShortestDecimalWithoutLeadingBlank) {
    EXPECT_EQ(numberText(int64_t{0}), "0");
    EXPECT_EQ(numberText(int64_t{-17}), "-17");
    EXPECT_EQ(numberText(1234.0), "1234");
    // Negative zero loses its sign, so no text reads "-0".
    EXPECT_EQ(numberText(-0.0), "0");
    EXPECT_EQ(numberText(12.5), "12.5");
    EXPECT_EQ(numberText(0.1), "0.1");
}

TEST(NumberText, NeverWritesAnExponentAndReadsBackAsTheSameValue) {
    const double cases[] = {1e15,          1e300, 12345678901234567890.0,
                            -4294967296.0, 1e-5,  std::numeric_limits<double>::max(),
                            2.5e-300};
    for (const double value : cases) {
        const std::string text = numberText(value);
        // The search for an exponent is separate because from_chars would accept one and the round
        // trip alone would not notice it.
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        double back = 0.0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
        // The parse must use up the text to its last character; otherwise a correct leading part
        // could hide trailing rubbish.
        EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
        EXPECT_EQ(back, value) << text;
    }
    EXPECT_EQ(numberText(1e15), "1000000000000000");
    EXPECT_EQ(numberText(1e-5), "0.00001");
}

// Clamping has to wait until the exponent is applied: 330 zeros after the point and a 1 make
// 1e-331, which is too small by itself, yet with e400 it becomes 1e69.
TEST(LenientNumber, TooSmallForADoubleReadsAsZeroAndTooLargeAsTheLargestDouble) {
    const std::string zeros(330, '0');
    const double largest = std::numeric_limits<double>::max();
    const struct {
        std::string text;
        double value;
    } cases[] = {
        {"0." + std::string(324, '0') + "1", 0.0},
        {" 0." + zeros + "1 ", 0.0},
        {"-0." + zeros + "1", 0.0},
        {"." + zeros + "5e2", 0.0},
        {"0." + zeros + "1e400", 1e69},  // back in range once the exponent is applied
        {"1" + zeros, largest},
        {"-1" + zeros, -largest},
        {"1e400", largest},
        {zeros + "12", 12.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(lenientNumber(c.text), c.value) << c.text;
        EXPECT_DOUBLE_EQ(lenientDecimal(c.text).value, c.value) << c.text;
    }
    // Underflow counts as the number zero here too, not as a refusal.
    EXPECT_EQ(strictNumber("0." + zeros + "1"), 0.0);
}

// The digits must come from the text and not from the double, which would turn 9007199254740993
// into 9007199254740992. An exponent only moves the point, so 123.456e1 gives 1234.56. Beyond the
// range of a double the digits are those of the largest one.
TEST(LenientDecimal, KeepsTheExactDigitsOfWhatTheTextHeldWithoutAnExponent) {
    const struct {
        std::string text;
        std::string digits;
    } cases[] = {
        {" 12345678901234567890 ", "12345678901234567890"},
        {"9007199254740993", "9007199254740993"},  // one past what a double holds exactly
        {"-4294967296 ", "-4294967296"},
        {" 12 3 4 ", "1234"},
        {"1e300", "1" + std::string(300, '0')},
        {"1.5E+2x", "150"},
        {"0012.500", "12.5"},
        {"123.456e1", "1234.56"},
        {"2.5e-1", "0.25"},
        {"-0.5", "-0.5"},
        {"1e-5", "0.00001"},
        {"-0", "0"},
        {"none", "0"},
        {"", "0"},
        {"0." + std::string(330, '0') + "1", "0"},
        {"1e400", numberText(std::numeric_limits<double>::max())},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lenientDecimal(c.text).digits, c.digits) << c.text;
        EXPECT_DOUBLE_EQ(lenientDecimal(c.text).value, lenientNumber(c.text)) << c.text;
    }
}

// Blanks vanish before parsing, so "1 2 3 4" is 1234. Reading stops at the first character that no
// longer fits: "1e" has no exponent digits and stays 1, and "--3" has no number at its start and
// gives 0.
TEST(LenientNumber, SkipsBlanksAnywhereAndTakesTheLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1234", 1234},    {" 1234 ", 1234}, {"  12 34  ", 1234},
        {"1 2 3 4", 1234}, {"0", 0},         {"", 0},
        {"abc", 0},        {"12abc", 12},    {"-5", -5},
        {" - 5 ", -5},     {"2.5", 2.5},     {"1e3", 1000},
        {"1.5E+2x", 150},  {"1e", 1},        {".5", 0.5},
        {"7.", 7},         {"\t42\t", 42},   {"1e999999", std::numeric_limits<double>::max()},
        {"1e-999999", 0},  {"--3", 0},       {"+8", 8},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(lenientNumber(c.text), c.value) << c.text;
}

// The whole text must be one number, fractions included. "12 34", which the lenient reader takes
// as 1234, is refused here because of its inner blank.
TEST(StrictNumber, AcceptsOnlyAWholeNumberWithBlanksAround) {
    EXPECT_EQ(strictNumber(" 2535 "), 2535.0);
    EXPECT_EQ(strictNumber("-120"), -120.0);
    EXPECT_EQ(strictNumber("1.5"), 1.5);
    EXPECT_EQ(strictNumber("12 34"), std::nullopt);
    EXPECT_EQ(strictNumber("12x"), std::nullopt);
    EXPECT_EQ(strictNumber(""), std::nullopt);
    EXPECT_EQ(strictNumber("   "), std::nullopt);
    EXPECT_EQ(strictNumber("True"), std::nullopt);
}

// A number counts as true when it is not zero, so -1 is true. Other words and empty text give no
// value, which a caller can tell apart from false.
TEST(StrictBoolean, ReadsWordsAndNumbers) {
    EXPECT_EQ(strictBoolean("True"), true);
    EXPECT_EQ(strictBoolean("False"), false);
    EXPECT_EQ(strictBoolean("true"), true);
    EXPECT_EQ(strictBoolean(" 0 "), false);
    EXPECT_EQ(strictBoolean("-1"), true);
    EXPECT_EQ(strictBoolean("Yes"), std::nullopt);
    EXPECT_EQ(strictBoolean(""), std::nullopt);
}

TEST(StrictInteger, RoundsHalvesToEven) {
    EXPECT_EQ(strictInteger(" 1 "), 1);
    EXPECT_EQ(strictInteger("2.5"), 2);
    EXPECT_EQ(strictInteger("1.5"), 2);
    EXPECT_EQ(strictInteger("one"), std::nullopt);
}

}  // namespace
}  // namespace zelmora
