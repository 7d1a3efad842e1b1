#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
    EXPECT_EQ(integerPart(0.999999f * 7), 6);
}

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
    EXPECT_EQ(numberText(-0.0), "0");
    EXPECT_EQ(numberText(12.5), "12.5");
    EXPECT_EQ(numberText(0.1), "0.1");
}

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
