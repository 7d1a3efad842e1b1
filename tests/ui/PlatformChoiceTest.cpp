/*
 * Runs platformFor over a table of session environments and compares each answer with the platform
 * list in the same row. The rows expect "xcb;wayland" when no platform is chosen, DISPLAY is set
 * and either the session type is wayland or WAYLAND_DISPLAY is set. The remaining rows expect an
 * empty list.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "ui/desktop/PlatformChoice.h"

namespace zelmora::testing {
namespace {

// A session's environment and the platform list the start gives Qt ("" leaves Qt's own choice).
struct SessionCase {
    // Doubles as the test's name in the suite, so it must be unique and hold only letters, digits
    // and underscores.
    const char* what;
    SessionEnvironment session;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so a failure shows the row's name instead of
// the struct's raw bytes.
void PrintTo(const SessionCase& c, std::ostream* os) {
    *os << c.what;
}

class PlatformChoiceTest : public ::testing::TestWithParam<SessionCase> {};

TEST_P(PlatformChoiceTest, XIsTriedFirstOnlyOnAWaylandSessionWithAnXDisplayAndNoChoiceMade) {
    const SessionCase& c = GetParam();
    EXPECT_EQ(platformFor(c.session), QByteArray(c.expected));
}

// Fields: QT_QPA_PLATFORM, XDG_SESSION_TYPE, WAYLAND_DISPLAY, DISPLAY.
INSTANTIATE_TEST_SUITE_P(
    Sessions, PlatformChoiceTest,
    ::testing::Values(
        SessionCase{
            "WaylandDesktopWithXWayland", {"", "wayland", "wayland-0", ":0"}, "xcb;wayland"},
        SessionCase{"WaylandSocketWithoutSessionType", {"", "", "wayland-1", ":1"}, "xcb;wayland"},
        SessionCase{"WaylandSessionTypeWithoutSocket", {"", "wayland", "", ":0"}, "xcb;wayland"},
        SessionCase{"WaylandSocketInATtySession", {"", "tty", "wayland-0", ":0"}, "xcb;wayland"},
        SessionCase{"WaylandDesktopWithoutXDisplay", {"", "wayland", "wayland-0", ""}, ""},
        SessionCase{"PlayerChoseWayland", {"wayland", "wayland", "wayland-0", ":0"}, ""},
        SessionCase{"PlayerChoseXcb", {"xcb", "wayland", "wayland-0", ":0"}, ""},
        SessionCase{"PlayerChoseOffscreen", {"offscreen", "wayland", "wayland-0", ":0"}, ""},
        SessionCase{"X11Desktop", {"", "x11", "", ":0"}, ""},
        SessionCase{"XServerWithoutSession", {"", "", "", ":99"}, ""},
        SessionCase{"NoDisplayAtAll", {"", "", "", ""}, ""}),
    [](const ::testing::TestParamInfo<SessionCase>& info) { return info.param.what; });

}  // namespace
}  // namespace zelmora::testing
