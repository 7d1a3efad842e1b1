#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <functional>

#include "ui/widgets/ControlLook.h"
#include "ui/widgets/GameStyle.h"
#include "ui/widgets/PadButton.h"
#include "ui/widgets/Twips.h"

namespace zelmora::testing {
namespace {

// The game's style drawing every push button afresh, as it did before faces were kept.
class DrawnFaces final : public GameStyle {
  public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override {
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

QImage rgb(const QImage& image) {
    return image.convertToFormat(QImage::Format_RGB32);
}

// A pad button painted from the faces the style keeps against the same button drawn afresh,
// through presses, colours, captions, focus and the disabled state, each look coming back again.
TEST(ButtonFaces, APushButtonShowsWhatDrawingItShowsThroughEveryChangeOfItsLook) {
    DrawnFaces drawn;
    QWidget window;
    window.resize(120, 40);
    QPushButton kept(QStringLiteral("^"), &window);
    QPushButton fresh(QStringLiteral("^"), &window);
    fresh.setStyle(&drawn);
    for (QPushButton* b : {&kept, &fresh}) {
        b->setFont(designFont(FontFace::TimesNewRoman, 9.75));
        setBackColor(b, 0x00808080);
        b->setFocusPolicy(Qt::NoFocus);  // focus comes in a step of its own
    }
    kept.setGeometry(twipsRect(120, 120, 492, 255));
    fresh.setGeometry(twipsRect(720, 120, 492, 255));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const struct {
        const char* what;
        std::function<void(QPushButton*)> change;
    } steps[] = {
        {"raised", [](QPushButton*) {}},
        {"green", [](QPushButton* b) { setBackColor(b, 0x0000FF00); }},
        {"pressed", [](QPushButton* b) { b->setDown(true); }},
        {"released", [](QPushButton* b) { b->setDown(false); }},
        {"grey again", [](QPushButton* b) { setBackColor(b, 0x00808080); }},
        {"pressed again", [](QPushButton* b) { b->setDown(true); }},
        {"released again", [](QPushButton* b) { b->setDown(false); }},
        {"another caption", [](QPushButton* b) { b->setText(QStringLiteral("V")); }},
        {"black", [](QPushButton* b) { setBackColor(b, 0x00000000); }},
        {"disabled", [](QPushButton* b) { b->setEnabled(false); }},
        {"enabled", [](QPushButton* b) { b->setEnabled(true); }},
        {"caption in yellow", [](QPushButton* b) { setForeColor(b, 0x0000FFFF); }},
        {"focused",
         [](QPushButton* b) {
             b->setFocusPolicy(Qt::StrongFocus);
             b->setFocus();
         }},
        {"focus gone",
         [](QPushButton* b) {
             b->clearFocus();
             b->setFocusPolicy(Qt::NoFocus);
         }},
        {"another font",
         [](QPushButton* b) { b->setFont(designFont(FontFace::Tahoma, 8.25, {.bold = true})); }},
        {"ticked", [](QPushButton* b) { b->setCheckable(true), b->setChecked(true); }},
        {"unticked", [](QPushButton* b) { b->setChecked(false); }},
        {"first caption", [](QPushButton* b) { b->setText(QStringLiteral("^")); }},
    };
    // One button after the other, so that each can have the focus when it is its turn.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        QImage shown[2];
        for (int i = 0; i < 2; ++i) {
            QPushButton* b = i == 0 ? &kept : &fresh;
            step.change(b);
            QApplication::processEvents();
            shown[i] = rgb(b->grab().toImage());
        }
        EXPECT_EQ(shown[0], shown[1]);
    }
}

// A dialog's buttons are new at each of its showings: the faces of a button go with it, and those
// of the buttons still there stay.
TEST(ButtonFaces, TheFacesOfADestroyedButtonAreNoLongerKept) {
    GameStyle style;
    QWidget window;
    window.resize(200, 40);
    const auto button = [&](int left) {
        auto* b = new QPushButton(QStringLiteral("Да"), &window);
        b->setStyle(&style);
        b->setFont(designFont(FontFace::TimesNewRoman, 10.5, {.bold = true}));
        setBackColor(b, 0x00C0C000);
        b->setGeometry(twipsRect(left, 120, 972, 252));
        return b;
    };
    QPushButton* stays = button(120);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    static_cast<void>(stays->grab());
    const qsizetype facesOfTheOne = style.keptFaces();
    ASSERT_GT(facesOfTheOne, 0);
    for (int showing = 0; showing < 3; ++showing) {
        QPushButton* goes = button(1440);
        goes->show();
        static_cast<void>(goes->grab());
        goes->setDown(true);
        static_cast<void>(goes->grab());
        EXPECT_GT(style.keptFaces(), facesOfTheOne);
        delete goes;
        EXPECT_EQ(style.keptFaces(), facesOfTheOne);
    }
}

// A pad button keeps its own faces, one a colour: the style keeps none of them besides.
TEST(ButtonFaces, APadButtonsFacesAreKeptByTheButtonAlone) {
    GameStyle style;
    QWidget window;
    window.resize(120, 40);
    PadButton pad(QStringLiteral("^"), &window);
    pad.setStyle(&style);
    pad.setGeometry(twipsRect(120, 120, 492, 255));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const Color colour : {Color{0x0000FF00}, Color{0x00000000}}) {
        setBackColor(&pad, colour);
        static_cast<void>(pad.grab());
        pad.setDown(true);
        static_cast<void>(pad.grab());
        pad.setDown(false);
    }
    EXPECT_EQ(style.keptFaces(), 0);
}

}  // namespace
}  // namespace zelmora::testing
