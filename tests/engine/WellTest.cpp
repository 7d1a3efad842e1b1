#include "GameFixture.h"

namespace zelmora {
namespace {

constexpr std::string_view kBar = "0000111100000000";         // box column 1, rows 0..3
constexpr std::string_view kLastColumn = "0000000000001111";  // box column 3 only
constexpr std::string_view kS = "0000001001100100";           // .... / ..XX / .XX. / ....

using WellTest = GameFixture;

TEST_F(WellTest, SidewaysMovesAreRefusedOnlyByWallsAndFixedCellsUnderFilledCells) {
    const struct {
        std::string_view pattern;
        int x, y, index;
        int fixedX, fixedY;  // -1: none
        bool fits;
    } cases[] = {
        {kBar, 3, 0, 0, -1, -1, false},  // bar in column 4 against the left wall
        {kBar, 3, 0, 2, -1, -1, true},
        {kBar, 4, 0, 0, -1, -1, true},    // box overhangs column 3 with an empty column
        {kBar, 17, 0, 2, -1, -1, false},  // bar in column 18 against the right wall
        {kBar, 16, 0, 2, -1, -1, true},
        {kLastColumn, 1, 0, 0, -1, -1, false},
        {kLastColumn, 1, 0, 2, -1, -1, true},  // three empty box columns hang over the margin
        {kBar, 9, 10, 0, 9, 12, false},        // a fixed cell beside the bar's third cell
        {kBar, 9, 10, 2, 11, 13, false},
        {kBar, 9, 10, 2, 11, 14, true},  // below the bar: not in the way
        {kBar, 9, 10, 0, 8, 11, true},   // under an empty box cell, two columns over
    };
    for (const auto& c : cases) {
        position.emptyWell();
        if (c.fixedX >= 0) position.wellCell(c.fixedX, c.fixedY);
        place(c.pattern, c.x, c.y);
        EXPECT_EQ(game.Enable_Move_Left_Right(static_cast<int16_t>(c.index)), c.fits)
            << c.pattern << " at " << c.x << "," << c.y << " index " << c.index;
    }
}

TEST_F(WellTest, MoveDownStopsAtTheFloorAndOnFixedCells) {
    place(kBar, 9, 26);  // rows 26..29
    EXPECT_TRUE(game.Enable_Move_Down());
    place(kBar, 9, 27);  // bottom cell on row 30
    EXPECT_FALSE(game.Enable_Move_Down());
    place(kBar, 9, 20);
    position.wellCell(10, 24);
    EXPECT_FALSE(game.Enable_Move_Down());
    position.wellCell(10, 24, false);
    position.wellCell(11, 24);  // beside, not below
    EXPECT_TRUE(game.Enable_Move_Down());
}

TEST_F(WellTest, TheBarTurnsClockwiseInsideItsBoxAndComesBackAfterFourTurns) {
    place(kBar, 9, 5);
    const FigureGrid start = game.Array_Figure();
    game.Rotate_Figure();
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(game.Array_Figure()[x][1]) << x;  // box row 1
    game.Rotate_Figure();
    for (int y = 0; y < 4; ++y) EXPECT_TRUE(game.Array_Figure()[2][y]) << y;  // box column 2
    game.Rotate_Figure();
    game.Rotate_Figure();
    EXPECT_EQ(game.Array_Figure(), start);
    EXPECT_EQ(game.bytX(), 9);
    EXPECT_EQ(game.bytY(), 5);
}

TEST_F(WellTest, ATurnThatDoesNotFitIsRefusedAndNothingIsShifted) {
    place(kS, 9, 28);  // resting on the floor: its turned form would reach row 31
    const FigureGrid before = game.Array_Figure();
    game.Rotate_Figure();
    EXPECT_EQ(game.Array_Figure(), before);

    place(kBar, 3, 5);  // bar in column 4: turned it needs columns 3..6
    const FigureGrid upright = game.Array_Figure();
    game.Rotate_Figure();
    EXPECT_EQ(game.Array_Figure(), upright);
    EXPECT_EQ(game.bytX(), 3);

    place(kBar, 9, 5);
    position.wellCell(12, 6);  // in the way of the turned bar's row
    const FigureGrid blocked = game.Array_Figure();
    game.Rotate_Figure();
    EXPECT_EQ(game.Array_Figure(), blocked);
}

TEST_F(WellTest, ATurnFitsUpToBothWallsAndTheFloorAndNotOneCellBeyond) {
    const struct {
        std::string_view pattern;
        int x, y;
        bool fits;
    } cases[] = {
        {kBar, 4, 5, true},    // turned: row 6, columns 4..7
        {kBar, 3, 5, false},   // columns 3..6
        {kBar, 15, 5, true},   // columns 15..18
        {kBar, 16, 5, false},  // columns 16..19
        {kS, 9, 27, true},     // turned: lowest cell on row 30
        {kS, 9, 28, false},    // row 31
    };
    for (const auto& c : cases) {
        place(c.pattern, c.x, c.y);
        const FigureGrid before = game.Array_Figure();
        game.Rotate_Figure();
        EXPECT_EQ(game.Array_Figure() != before, c.fits)
            << c.pattern << " at " << c.x << "," << c.y;
        EXPECT_EQ(game.bytX(), c.x);
        EXPECT_EQ(game.bytY(), c.y);
    }
}

TEST_F(WellTest, FixingTheFigureSetsItsCellsAndLetsADropBeAskedAgain) {
    position.blnDownEnabled(false);
    position.lngButtonColor(kPalette[6]);
    game.Press_Down();
    ASSERT_FALSE(reports.dropAllowed());
    place(kBar, 9, 27);
    game.Update_Array_C();
    for (int y = 27; y <= 30; ++y) EXPECT_TRUE(game.Array_C()[10][y]);
    EXPECT_FALSE(game.Array_C()[9][27]);
    EXPECT_TRUE(game.blnDownEnabled());
    EXPECT_TRUE(reports.dropAllowed());
    EXPECT_EQ(reports.fixed, std::vector<Color>{kPalette[6]});
}

TEST_F(WellTest, GameOverOnlyWhenAFilledCellOverlapsAFixedOne) {
    place(kBar, 9, 0);
    position.wellCell(9, 0);  // under an empty box cell
    EXPECT_FALSE(game.GameOver());
    position.wellCell(10, 3);
    EXPECT_TRUE(game.GameOver());
}

TEST_F(WellTest, FullRowsGoFromTheBottomUpWhetherOrNotTheyAreAdjacent) {
    const struct {
        std::vector<int> full;
    } cases[] = {{{30}}, {{27, 28, 29, 30}}, {{30, 28, 20, 0}}, {{0}}, {{}}};
    for (const auto& c : cases) {
        position.emptyWell();
        for (int y : c.full) fillRow(y);
        // A marker in every row that is not full shows where the rows went.
        for (int y = 0; y <= 30; ++y)
            if (std::find(c.full.begin(), c.full.end(), y) == c.full.end())
                position.wellCell(4 + y % 15, y);
        const Game::Well before = game.Array_C();
        const int16_t count = position.deleteLines();
        EXPECT_EQ(count, static_cast<int16_t>(c.full.size()));
        // The kept rows keep their order and sink to the bottom; empty rows come in on top.
        std::vector<int> kept;
        for (int y = 0; y <= 34; ++y)
            if (std::find(c.full.begin(), c.full.end(), y) == c.full.end()) kept.push_back(y);
        const int shift = static_cast<int>(c.full.size());
        for (int y = 0; y <= 34; ++y)
            for (int x = 0; x <= 22; ++x)
                ASSERT_EQ(game.Array_C()[x][y], y < shift ? false : before[x][kept[y - shift]])
                    << "cell " << x << "," << y << " with " << shift << " full rows";
    }
}

}  // namespace
}  // namespace zelmora
