/*
 * Checks the two functions that choose a place for a window's frame on a given list of screen
 * areas. placeOnScreens lets the body hang off a screen as long as the title bar shows there,
 * while wholeOnScreens wants the whole frame inside. A frame that fails this is moved into the
 * nearest area. The areas are plain rectangles passed in, so the results do not depend on the real
 * screens.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ui/desktop/WindowPlaces.h"

namespace zelmora::testing {
namespace {

// Two screens of the same size side by side, and a large one with a smaller one to its right,
// lower down.
const QList<QRect> kSideBySide = {QRect(0, 0, 1000, 800), QRect(1000, 0, 1000, 800)};
const QList<QRect> kUneven = {QRect(0, 0, 1280, 1024), QRect(1280, 200, 800, 600)};

constexpr int kTitle = 20;
constexpr QSize kFrame(200, 100);

// A frame's corner and where it goes; a title height of 0 asks for the whole frame on a screen.
struct PlaceCase {
    // Also becomes the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* what;
    QList<QRect> areas;
    QPoint corner;
    int titleHeight;
    QPoint expected;
    QSize frame = kFrame;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.what;
}

class WindowPlacesTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(WindowPlacesTest, AFrameKeepsItsPlaceOrComesIntoTheNearestScreen) {
    const PlaceCase& c = GetParam();
    const QRect frame(c.corner, c.frame);
    const QPoint place = c.titleHeight > 0 ? placeOnScreens(frame, c.titleHeight, c.areas)
                                           : wholeOnScreens(frame, c.areas);
    EXPECT_EQ(place, c.expected) << "got " << place.x() << "," << place.y();
}

// A frame outside is moved only as far as needed: from x 2500 it goes to 2000 - 200 = 1800, the
// last place that holds its width. One larger than the screen goes to the area's top left corner.
// Below the gap, the corner 1400, 1100 is 120 right of and 76 below the large screen but 300 below
// the small one, so the frame goes into the large one, at 1280 - 200 and 1024 - 100.
INSTANTIATE_TEST_SUITE_P(
    Places, WindowPlacesTest,
    ::testing::Values(
        PlaceCase{"TitleBarOnTheFirstScreenStays", kSideBySide, {100, 100}, kTitle, {100, 100}},
        PlaceCase{"TitleBarOnTheSecondScreenWithTheFrameHangingOffStays",
                  kSideBySide,
                  {1900, 300},
                  kTitle,
                  {1900, 300}},
        PlaceCase{"TitleBarOnTheSmallerScreenWithTheFrameBelowItStays",
                  kUneven,
                  {1500, 750},
                  kTitle,
                  {1500, 750}},
        PlaceCase{"TitleBarAcrossBothScreensStays", kSideBySide, {950, 100}, kTitle, {950, 100}},
        PlaceCase{
            "BodyOnTheScreenButTitleBarAboveComesDown", kSideBySide, {100, -50}, kTitle, {100, 0}},
        PlaceCase{
            "BeyondTheSecondScreenComesBackIntoIt", kSideBySide, {2500, 100}, kTitle, {1800, 100}},
        PlaceCase{"FarBeyondTheSixteenBitRangeComesToTheLastCorner",
                  kSideBySide,
                  {900000, 900000},
                  kTitle,
                  {1800, 700}},
        PlaceCase{"FarBeforeTheSixteenBitRangeComesToTheFirstCorner",
                  kSideBySide,
                  {-900000, -900000},
                  kTitle,
                  {0, 0}},
        PlaceCase{"LargerThanTheNearestScreenGoesToItsTopLeft",
                  kSideBySide,
                  {5000, 5000},
                  kTitle,
                  {1000, 0},
                  QSize(3000, 2000)},
        PlaceCase{"BelowTheSmallerScreenComesUpIntoIt", kUneven, {1500, 900}, kTitle, {1500, 700}},
        PlaceCase{"BelowTheGapNearerTheLargerScreenGoesIntoIt",
                  kUneven,
                  {1400, 1100},
                  kTitle,
                  {1080, 924}},
        PlaceCase{"WithoutScreensTheFrameStays", {}, {-5000, 7000}, kTitle, {-5000, 7000}},
        PlaceCase{"WholeFrameHangingOffTheSecondScreenComesIntoIt",
                  kSideBySide,
                  {1900, 750},
                  0,
                  {1800, 700}},
        PlaceCase{"WholeFrameInsideTheSecondScreenStays", kSideBySide, {1200, 300}, 0, {1200, 300}},
        PlaceCase{
            "WholeFrameRightOfTheSmallerScreenComesIntoIt", kUneven, {2500, 250}, 0, {1880, 250}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace zelmora::testing
