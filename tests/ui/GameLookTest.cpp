/*
 * Checks how the game's buttons and captions look by painting them into images and reading the
 * pixels back. One helper finds the main colour of a button's face, another counts the bright
 * pixels of a drawn text, and the tests compare these and single pixels with the colours that were
 * set. The last test measures captions with font metrics against the boxes they must fit. Fonts
 * are judged by ratios and sizes rather than by exact pixels.
 */
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <functional>

#include "MainWindowFixture.h"
#include "ui/widgets/ControlTable.h"
#include "ui/widgets/Twips.h"
#include "ui/windows/GameOverDialog.h"
#include "ui/windows/MainWindowControls.h"

namespace zelmora::testing {
namespace {

// The colour that covers most of a button's face inside its bevel, and the share it covers.
struct FaceColour {
    QRgb colour = 0;
    // Holds a pixel count while faceColourOf compares, and a fraction from 0 to 1 once it returns.
    double share = 0;
};

FaceColour faceColourOf(QWidget* button) {
    const QImage image = button->grab().toImage();
    // Three pixels off each side keep the bevel's light and dark lines out of the count.
    const QRect inside = QRect(QPoint(0, 0), image.size()).adjusted(3, 3, -3, -3);
    QMap<QRgb, int> counts;
    // Alpha is forced to opaque so that equal colours share one key and match rgbOf, whose result
    // is opaque too.
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    FaceColour most;
    // A strict comparison over a map sorted by key: at a tie the smaller colour value wins.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most.share) most = {it.key(), double(it.value())};
    most.share /= double(inside.width() * inside.height());
    return most;
}

QRgb rgbOf(Color c) {
    return toQColor(c).rgb();
}

int brightness(const QImage& image, QPoint at) {
    return qGray(image.pixel(at));
}

// Pixels brighter than mid-grey when the text is drawn white on black.
int brightPixels(const QFont& font, const QString& text) {
    // The canvas has a fixed size, so both weights of a text are drawn on the same area and their
    // counts can be compared.
    QImage image(400, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignTop, text);
    painter.end();
    int bright = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 128) ++bright;
    return bright;
}

using GameLookTest = MainWindowFixture;

TEST_F(GameLookTest, ButtonFacesShowExactlyTheirBackColour) {
    GameOverDialog question(window);
    controller->Form_Load();
    ControlTable::setBackColor(*window->controls().entry("cmdLeftRight", 0), 0x0000C000);
    // A disabled button must keep its fill too, where a style might grey it out.
    ui().cmdDown->setEnabled(false);
    ControlTable::setBackColor(*window->controls().entry("cmdDown"), kBlack);
    const struct {
        const char* what;
        QWidget* button;
        Color back;
    } cases[] = {
        {"Pause", ui().chkPause, 0x000000C0},
        {"Exit", ui().chkExit, 0x000000C0},
        {"green arrow", ui().cmdLeftRight0, 0x0000C000},
        {"disabled black drop", ui().cmdDown, kBlack},
        {"Да", question.cmdYes(), 0x00C0C000},
        {"Нет", question.cmdNo(), 0x00C0C000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FaceColour face = faceColourOf(c.button);
        // Compared as names such as #c0c0c0, so that a failure prints readable colours.
        EXPECT_EQ(QColor(face.colour).name().toStdString(), toQColor(c.back).name().toStdString());
        // The caption takes some pixels of its own; the back colour must still hold more than
        // half.
        EXPECT_GT(face.share, 0.5);
        EXPECT_EQ(fromQColor(c.button->palette().color(c.button->backgroundRole())), c.back)
            << "the colour read back is the colour set";
    }
}

TEST_F(GameLookTest, ATickedMenuButtonStaysPressed) {
    QPushButton* pause = ui().chkPause;
    const QImage raised = pause->grab().toImage();
    {
        // Keeps the tick from reaching the game's handlers, which could change more than the look.
        // The block ends before the second picture is taken.
        const QSignalBlocker lookOnly(pause);
        pause->setChecked(true);
    }
    const QImage sunken = pause->grab().toImage();
    // The sample points below are worked out from one picture and used in both.
    ASSERT_EQ(raised.size(), sunken.size());
    EXPECT_NE(raised, sunken);
    // The middle of the outermost rows, which belong to the bevel: light above and dark below when
    // raised, the reverse when pressed.
    const QPoint top(raised.width() / 2, 0), bottom(raised.width() / 2, raised.height() - 1);
    EXPECT_GT(brightness(raised, top), brightness(raised, bottom)) << "lit from the top left";
    EXPECT_LT(brightness(sunken, top), brightness(sunken, bottom)) << "pressed in";
    EXPECT_EQ(faceColourOf(pause).colour, rgbOf(0x000000C0)) << "the fill does not change";
}

TEST_F(GameLookTest, FocusIsVisibleWithoutChangingTheFill) {
    QPushButton* help = ui().chkHelp;
    const auto paint = [help](bool focused) {
        QStyleOptionButton option;
        option.initFrom(help);
        option.text = help->text();
        // Set both ways by hand, so the picture does not depend on where the keyboard focus
        // happens to be.
        option.state.setFlag(QStyle::State_HasFocus, focused);
        QImage image(help->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        help->style()->drawControl(QStyle::CE_PushButton, &option, &painter, help);
        return image;
    };
    const QImage plain = paint(false), focused = paint(true);
    EXPECT_NE(plain, focused);
    const QPoint corner(4, 4);  // inside the bevel, clear of the caption
    EXPECT_EQ(plain.pixel(corner), rgbOf(0x000000C0));
    EXPECT_EQ(plain.pixel(help->width() / 2, help->height() / 2 - 6), rgbOf(0x000000C0));
    EXPECT_EQ(focused.pixel(help->width() / 2, help->height() / 2 - 6), rgbOf(0x000000C0))
        << "the fill beside the focus cue";
}

TEST_F(GameLookTest, BoldCaptionsAreDrawnHeavierThanRegularOnes) {
    const QString text = QStringLiteral("Zelmora Pause Введите Ваше имя 4123");
    const struct {
        const char* what;
        FontFace face;
        double points;
    } cases[] = {
        {"Tahoma 8.25", FontFace::Tahoma, 8.25},
        {"Tahoma 9.75", FontFace::Tahoma, 9.75},
        {"MS Sans Serif 8.25", FontFace::MsSansSerif, 8.25},
        {"MS Sans Serif 12", FontFace::MsSansSerif, 12},
        {"Times New Roman 10.5", FontFace::TimesNewRoman, 10.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int regular = brightPixels(designFont(c.face, c.points), text);
        const int bold = brightPixels(designFont(c.face, c.points, {.bold = true}), text);
        // Bold must light over a fifth more pixels: with 1000 for regular, 1200 still fails and
        // 1201 passes. A bold request that fell back to the regular face would give equal counts.
        EXPECT_GT(bold, regular * 6 / 5) << regular << " regular against " << bold << " bold";
    }
}

TEST_F(GameLookTest, BoldCaptionsStillFitTheirBoxes) {
    GameOverDialog question(window);
    auto* gameOver = question.findChild<QLabel*>(QStringLiteral("lblGameOver"));
    auto* newGame = question.findChild<QLabel*>(QStringLiteral("lblNewGame"));
    ASSERT_NE(gameOver, nullptr);
    ASSERT_NE(newGame, nullptr);
    QLabel enterName;  // the name dialog's label, in its box and font
    enterName.setGeometry(twipsRect(120, 120, 2175, 255));
    enterName.setFont(designFont(FontFace::MsSansSerif, 8.25, {.bold = true}));
    // The texts are given here and not read from the labels, so a label can be measured with a
    // caption it does not show now.
    const struct {
        const char* what;
        QWidget* box;
        QFont font;
        QString text;
    } cases[] = {
        {"Zelmora notice", ui().lblFirma, ui().lblFirma->font(),
         QStringLiteral("Zelmora-фигурка Bonus 4123 у.е.")},
        {"super figure notice", ui().lblFirma, ui().lblFirma->font(),
         QStringLiteral("This Is Zelmora Bonus 25000 у.е.")},
        {"time bonus", ui().lblHeightBonus, ui().lblHeightBonus->font(),
         QStringLiteral("Time Bonus :")},
        {"pause", ui().lblPause, ui().lblPause->font(), QStringLiteral("Pause")},
        {"Pause button", ui().chkPause, ui().chkPause->font(), QStringLiteral("Pause")},
        {"name question", &enterName, enterName.font(), QStringLiteral("Введите Ваше имя")},
        {"game over", gameOver, gameOver->font(), QStringLiteral("Game Over !")},
        {"new game", newGame, newGame->font(), QStringLiteral("Начать новую игру ?")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect box(QPoint(0, 0), c.box->size());
        // Wraps at the box's width with height to spare, so nothing is cut off while measuring.
        // Too many lines then show as a height above the box's, and a word too long to wrap as a
        // width above it.
        const QRect used = QFontMetrics(c.font).boundingRect(
            QRect(0, 0, box.width(), 1000), Qt::TextWordWrap | Qt::AlignHCenter, c.text);
        EXPECT_LE(used.width(), box.width());
        EXPECT_LE(used.height(), box.height());
    }
}

}  // namespace
}  // namespace zelmora::testing
