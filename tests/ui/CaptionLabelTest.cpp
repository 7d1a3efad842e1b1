#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "ui/widgets/CaptionLabel.h"
#include "ui/widgets/Twips.h"

namespace zelmora::testing {
namespace {

QString scoreCaption(int i) {
    return QString::number(1000 + 37 * i);
}

// A label the size of the score's, shown, so that its captions go through its pictures; every
// caption is also painted again by a repaint, as a dialog over the window makes it.
class CaptionLabelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.resize(200, 60);
        label.setFont(designFont(FontFace::Tahoma, 14, {.bold = true}));
        label.setGeometry(10, 10, 113, 25);
        label.setAutoFillBackground(true);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void show(const QString& caption) {
        label.setCaption(caption);
        label.repaint();
    }
    QWidget window;
    CaptionLabel label{QString(), &window};
};

// A score is shown once: a game of landings, each score painted again by a repaint, keeps the
// pictures of the last few alone, not one a landing.
TEST_F(CaptionLabelTest, KeepsFewPicturesOfCaptionsShownOnceAlsoWhenTheyAreRepainted) {
    for (int i = 0; i < 60; ++i) show(scoreCaption(i));
    const QStringList kept = label.keptCaptions();
    EXPECT_LE(kept.size(), 4);
    EXPECT_TRUE(kept.contains(scoreCaption(59)));
    EXPECT_FALSE(kept.contains(scoreCaption(0)));
}

// The countdown laid out ahead stays whole, also after many other captions; captions that come
// back now and then (the places the games climb through) are kept only while they are among the
// last few shown.
TEST_F(CaptionLabelTest, KeepsTheComingCaptionsAndOnlyTheLastFewOthers) {
    label.resize(33, 17);  // the time bonus's
    label.setFont(designFont(FontFace::Tahoma, 8.25, {.bold = true}));
    QStringList countdown;
    for (int t = 200; t >= 0; --t) countdown << QString::number(t);
    label.setComingCaptions(countdown);
    show(QStringLiteral("200"));
    // Each game starts a place below the last one and climbs one: every place comes back.
    for (int game = 1; game <= 40; ++game) {
        show(QStringLiteral("P%1").arg(game + 1));
        show(QStringLiteral("P%1").arg(game));
    }
    const QStringList kept = label.keptCaptions();
    for (const QString& caption : countdown)
        EXPECT_TRUE(kept.contains(caption)) << caption.toStdString();
    EXPECT_TRUE(kept.contains(QStringLiteral("P40")));
    EXPECT_LE(kept.size(), countdown.size() + 4);
}

// A caption that blinks, back at every other showing, is found each time rather than drawn anew.
TEST_F(CaptionLabelTest, KeepsACaptionThatComesBackAmongTheLastFew) {
    for (int i = 0; i < 30; ++i) {
        show(QStringLiteral("Bonus"));
        show(scoreCaption(i));
        EXPECT_TRUE(label.keptCaptions().contains(QStringLiteral("Bonus"))) << i;
    }
}

}  // namespace
}  // namespace zelmora::testing
