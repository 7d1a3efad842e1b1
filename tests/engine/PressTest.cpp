/*
 * Runs a table of presses on a bar in an otherwise empty well and compares its position, shape,
 * reports, sounds and redraws with the row's expectations. Each kind of press appears once with
 * room and once blocked by a wall.
 */
#include "GameFixture.h"

namespace zelmora {
namespace {

constexpr std::string_view kBar = "0000111100000000";  // box column 1, rows 0..3

using PressTest = GameFixture;

// A move that does not fit is silent and not redrawn; a turn sounds and redraws either way.
TEST_F(PressTest, APressIsReportedAndSoundsAndRedrawsOnlyAsItsKindRequires) {
    enum class Press { Left, Right, Rotate };
    const struct {
        const char* what;
        Press press;
        int x;  // the bar's box column; the bar stands in column x + 1
        int movedTo;
        bool turned;
        Move move;
        std::vector<Sound> sounds;
    } cases[] = {
        {"left", Press::Left, 9, 8, false, Move::Left, {Sound::Left}},
        {"left at the wall", Press::Left, 3, 3, false, Move::Left, {}},
        {"right", Press::Right, 9, 10, false, Move::Right, {Sound::Right}},
        {"right at the wall", Press::Right, 17, 17, false, Move::Right, {}},
        {"turn", Press::Rotate, 9, 9, true, Move::Rotate, {Sound::Rotate}},
        {"turn at the wall", Press::Rotate, 16, 16, false, Move::Rotate, {Sound::Rotate}},
    };
    // The well spans columns 4 to 18. Box column 3 puts the upright bar in 4 and box column 17
    // puts it in 18, while a bar turned at 16 would need columns 16 to 19.
    for (const auto& c : cases) {
        reports = FakeGameReports{};
        events = FakeGameEvents{};
        // Placed anew for each row, since an earlier press may have moved or turned the bar.
        place(kBar, c.x, 10);
        const FigureGrid before = game.Array_Figure();
        switch (c.press) {
            case Press::Left:
                game.Press_Left_Right(0);
                break;
            case Press::Right:
                game.Press_Left_Right(2);
                break;
            case Press::Rotate:
                game.Press_Rotate();
                break;
        }
        SCOPED_TRACE(c.what);
        EXPECT_EQ(game.bytX(), c.movedTo);
        EXPECT_EQ(game.bytY(), 10);
        EXPECT_EQ(game.Array_Figure() != before, c.turned);
        EXPECT_EQ(reports.began, std::vector<Move>{c.move});
        EXPECT_TRUE(reports.done.empty());
        EXPECT_EQ(events.sounds, c.sounds);
        // The blocked turn at 16 still counts one redraw; the blocked moves at 3 and 17 count
        // none.
        const bool redrawn = c.press == Press::Rotate || c.movedTo != c.x;
        EXPECT_EQ(reports.count("drawFigure"), redrawn ? 1 : 0);
    }
}

}  // namespace
}  // namespace zelmora
