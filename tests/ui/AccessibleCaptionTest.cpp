#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "ui/widgets/CaptionLabel.h"

namespace zelmora::testing {
namespace {

// What a screen reader reads as the label's name.
QString spokenName(QLabel& label) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&label);
    return face != nullptr ? face->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// Accessibility as the platform turns it on and off when a screen reader comes and goes (on the
// offscreen platform only the observers hear of it); off again at the end.
struct Accessibility {
    static void set(bool on) { QAccessible::setActive(on); }
    ~Accessibility() { set(false); }
};

// A step: a caption shown, or accessibility turned on ("+") or off ("-").
struct CaptionsCase {
    const char* what;
    std::vector<const char*> steps;
};

class AccessibleCaptions : public ::testing::TestWithParam<CaptionsCase> {};

// Whenever assistive technology listens, the label's accessible name is its caption of the moment
// and no name of the label's own stands in for it, whatever happened while nothing listened.
TEST_P(AccessibleCaptions, GiveAListeningScreenReaderTheCaptionShown) {
    QWidget window;
    window.resize(200, 60);
    auto* label = new CaptionLabel(QString(), &window);
    label->setGeometry(10, 10, 150, 20);
    label->setAutoFillBackground(true);  // opaque: its captions are drawn straight to the window
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const Accessibility accessibility;
    bool on = false;
    QString shown;
    for (const char* step : GetParam().steps) {
        const std::string s(step);
        if (s == "+" || s == "-") {
            on = s == "+";
            Accessibility::set(on);
        } else {
            shown = QString::fromUtf8(step);
            label->setCaption(shown);
        }
        SCOPED_TRACE(step);
        EXPECT_EQ(label->text(), shown);
        if (!on) continue;
        EXPECT_EQ(label->accessibleName(), QString());
        EXPECT_EQ(spokenName(*label), shown);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Captions, AccessibleCaptions,
    ::testing::Values(
        CaptionsCase{"OnBeforeTheFirstCaption", {"+", "200", "199", "Level # 3"}},
        CaptionsCase{"OnAfterCaptionsChangedUnheard", {"200", "199", "198", "+", "197"}},
        CaptionsCase{"OffAndOnAgain", {"+", "200", "-", "199", "198", "+", "197", "-", "+"}}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace zelmora::testing
