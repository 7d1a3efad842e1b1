#include <QImage>
#include <cmath>

#include "MainWindowFixture.h"
#include "ui/widgets/Twips.h"

namespace zelmora::testing {
namespace {

constexpr Color kGrid = 0x00AFAF96;
constexpr Color kPaleCyan = 0x00FFFFC0;

// The well canvas as the player sees it, read back in the design's logical units.
class WellDrawingTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        controller->Form_Load();
        position().emptyWell();
        position().emptyFigure();
    }

    // Scales a point from the 3760 by 7760 design units to a pixel and cuts off the fraction. The
    // 15 columns and 31 rows of 250 units end at 3750 and 7750, so even the closing grid lines
    // fall inside the picture.
    Color at(double x, double y) {
        const QImage picture = ui().picZelmora->picture();
        const int px = static_cast<int>(x * picture.width() / 3760.0);
        const int py = static_cast<int>(y * picture.height() / 7760.0);
        return fromQColor(picture.pixelColor(px, py));
    }
    // The middle of well cell (column, row) and a point just inside its border.
    Color cellMiddle(int column, int row) { return at((column - 4) * 250 + 125, row * 250 + 125); }
    // The box's left border: the first pixel whose centre lies inside the cell's square.
    Color cellBorder(int column, int row) {
        const QImage picture = ui().picZelmora->picture();
        // The sample is taken 28 units in from the cell's left edge. A pixel's centre is its index
        // plus 0.5, so a scaled x of 85.2 gives ceil(84.7) = 85, while 85.6 gives 86, because the
        // centre of pixel 85 lies before it.
        const double x = ((column - 4) * 250 + 28) * picture.width() / 3760.0;
        const int py = static_cast<int>((row * 250 + 125) * picture.height() / 7760.0);
        return fromQColor(picture.pixelColor(static_cast<int>(std::ceil(x - 0.5)), py));
    }
};

TEST_F(WellDrawingTest, AFullRepaintShowsFixedCellsOnBlackWithTheGridAround) {
    position().wellCell(4, 30);
    position().wellCell(18, 0);
    position().wellCell(10, 15);
    window->Draw_Array_C();
    EXPECT_EQ(cellMiddle(4, 30), kYellow);
    EXPECT_EQ(cellMiddle(18, 0), kYellow);
    EXPECT_EQ(cellMiddle(10, 15), kYellow);
    EXPECT_EQ(cellMiddle(11, 15), kBlack);
    // No grid before Draw_Grid.
    EXPECT_EQ(at(250, 125), kBlack);

    window->Draw_Grid();
    for (double x : {0.0, 250.0, 1750.0, 3750.0}) EXPECT_EQ(at(x, 125), kGrid) << "x " << x;
    for (double y : {0.0, 250.0, 7750.0}) EXPECT_EQ(at(125, y), kGrid) << "y " << y;
    EXPECT_EQ(cellMiddle(10, 15), kYellow) << "cells keep clear of the grid lines";
    EXPECT_EQ(cellMiddle(11, 15), kBlack);
}

TEST_F(WellDrawingTest, NoCellEverTouchesAGridLine) {
    for (int c = 4; c <= 18; ++c)
        for (int r = 0; r <= 30; ++r) position().wellCell(c, r);
    window->Draw_Array_C();
    window->Draw_Grid();
    const QImage picture = ui().picZelmora->picture();
    const auto touching = [&](QPoint a, QPoint b) {
        const Color ca = fromQColor(picture.pixelColor(a)), cb = fromQColor(picture.pixelColor(b));
        return (ca == kYellow && cb == kGrid) || (ca == kGrid && cb == kYellow);
    };
    const int middleOfRow15 = static_cast<int>((15 * 250 + 125) * picture.height() / 7760.0);
    const int middleOfColumn10 = static_cast<int>((6 * 250 + 125) * picture.width() / 3760.0);
    for (int x = 0; x + 1 < picture.width(); ++x)
        ASSERT_FALSE(touching({x, middleOfRow15}, {x + 1, middleOfRow15})) << "x " << x;
    for (int y = 0; y + 1 < picture.height(); ++y)
        ASSERT_FALSE(touching({middleOfColumn10, y}, {middleOfColumn10, y + 1})) << "y " << y;
}

TEST_F(WellDrawingTest, TheFallingFigureRepaintsOnlyAroundItself) {
    position().wellCell(8, 5);  // a fixed cell left of the figure's box
    window->Draw_Array_C();
    window->Draw_Grid();
    position().figureCell(0, 1);
    position().at(9, 4);
    window->Draw_Figure();
    EXPECT_EQ(cellBorder(9, 5), kCyan);
    EXPECT_EQ(cellMiddle(9, 5), kPaleCyan);
    EXPECT_EQ(cellMiddle(8, 5), kYellow);

    position().bytX(10);  // one column to the right
    window->Draw_Figure();
    EXPECT_EQ(cellMiddle(9, 5), kBlack) << "the cell just left turns black";
    EXPECT_EQ(cellMiddle(10, 5), kPaleCyan);
    EXPECT_EQ(cellMiddle(8, 5), kYellow) << "a fixed cell keeps its yellow box";
    EXPECT_EQ(at(2250, 1375), kGrid) << "grid lines are never touched";
}

// A figure that fills its whole box, moved one step each way the player or the fall moves it:
// every cell it left is black again at once, not at the next landing's full repaint.
TEST_F(WellDrawingTest, AMovedFigureLeavesNoGhostWhereItWas) {
    const struct {
        const char* move;
        int dx, dy;
    } moves[] = {{"left", -1, 0}, {"right", 1, 0}, {"down", 0, 1}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.move);
        position().emptyWell();
        window->Draw_Array_C();
        window->Draw_Grid();
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) position().figureCell(i, j);
        position().at(9, 4);
        window->Draw_Figure();
        position().at(9 + m.dx, 4 + m.dy);
        window->Draw_Figure();
        for (int c = 8; c <= 14; ++c)
            for (int r = 3; r <= 9; ++r) {
                const bool now = game().bytX() <= c && c <= game().bytX() + 3 &&
                                 game().bytY() <= r && r <= game().bytY() + 3;
                EXPECT_EQ(cellMiddle(c, r), now ? kPaleCyan : kBlack) << c << ", " << r;
            }
    }
}

TEST_F(WellDrawingTest, CellsOutsideTheRepaintWindowKeepTheirPicture) {
    window->Draw_Array_C();
    position().figureCell(1, 0);
    position().at(9, 0);
    window->Draw_Figure();
    position().bytY(6);  // jumps, as no move does: the old place is outside the window now
    window->Draw_Figure();
    EXPECT_EQ(cellMiddle(10, 0), kPaleCyan);
    EXPECT_EQ(cellMiddle(10, 6), kPaleCyan);
}

// A fall step paints the figure where it was and then moves it; the pause shows where it is.
TEST_F(WellDrawingTest, APauseShowsTheFigureWhereItIs) {
    ui().tmrDown->setEnabled(false);
    window->Draw_Array_C();
    position().figureCell(0, 0);
    position().at(9, 4);
    position().blnDrop(true);  // every tick is a fall step
    controller->tmrDown_Timer();
    ASSERT_EQ(game().bytY(), 5);
    ASSERT_EQ(cellMiddle(9, 4), kPaleCyan) << "painted before the move";
    ui().chkPause->setChecked(true);
    EXPECT_EQ(cellMiddle(9, 5), kPaleCyan);
    EXPECT_EQ(cellMiddle(9, 4), kBlack);
}

struct PreviewCase {
    const char* kind;
    Color color;
    friend void PrintTo(const PreviewCase& c, std::ostream* os) { *os << c.kind; }
};

class NextFigureTest : public MainWindowFixture,
                       public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(NextFigureTest, TheNextFigureShowsInItsKindsColourInsideTheCircle) {
    controller->Form_Load();
    position().emptyNext();
    position().nextCell(1, 2);
    position().ColorFigura(GetParam().color);
    const QImage shown = window->grab().toImage();
    const auto middle = [&](int col, int row) {
        const int x = twipsToPixels(window->intNextX + col * 250 + 125);
        const int y = twipsToPixels(window->intNextY + row * 250 + 125);
        return fromQColor(shown.pixelColor(x, y));
    };
    EXPECT_EQ(middle(1, 2), GetParam().color);
    EXPECT_EQ(middle(2, 2), kBlack);
    EXPECT_EQ(middle(0, 0), kBlack);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NextFigureTest,
                         ::testing::Values(PreviewCase{"ordinary", kCyan},
                                           PreviewCase{"Zelmora", kRed},
                                           PreviewCase{"super", kBlue}),
                         [](const auto& info) { return std::string(info.param.kind); });

TEST_F(WellDrawingTest, TheCircleIsCombinedWithThePixelsBeneath) {
    ui().shpTwo->setBorderColor(kRed);
    const QImage shown = window->grab().toImage();
    const QRect circle = ui().shpTwo->geometry();
    // Its leftmost point, on the black window surface; its middle stays transparent.
    const QPoint left(circle.left(), circle.center().y());
    // Over black the combination leaves the border's own colour; four pixels further in, the line
    // has ended.
    EXPECT_EQ(fromQColor(shown.pixelColor(left)), kRed);
    EXPECT_EQ(fromQColor(shown.pixelColor(left + QPoint(4, 0))), kBlack);
}

}  // namespace
}  // namespace zelmora::testing
