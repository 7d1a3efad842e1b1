/*
 * Checks how figures are dealt, queued and announced, with the random draws scripted and the
 * clock's second set by hand so that each deal is predictable. A deal first throws away a number
 * of draws that depends on the second, then draws the pattern and whether it is a Zelmora figure;
 * a Zelmora deal goes on to throw away more, draw sixteen cells and, unless they give the super
 * figure, a bonus. Because the values are used strictly in order, a test must script the exact
 * number of discards. Shift_Queue puts the dealt figure into slot 5, and Show_Figure_Bonus
 * announces the one in slot 2.
 */
#include "GameFixture.h"

namespace zelmora {
namespace {

class DealTest : public GameFixture {
  protected:
    // Appends to what is already scripted, so calls to script() and discard() line up in the order
    // the deal draws them.
    void script(std::initializer_list<float> values) {
        random.script.insert(random.script.end(), values);
    }
    // Stands for the draws a deal throws away. The count matters, not the value: one too many or
    // too few shifts each later value onto the wrong decision.
    void discard(int n) {
        for (int i = 0; i < n; ++i) random.script.push_back(0.0f);
    }
};

// The largest float below 1, for the top end of a draw's range.
constexpr float kLargest = 1.0f - 1.0f / 16777216.0f;

TEST_F(DealTest, AnOrdinaryDealDrawsTwiceTheSecondsPlusThree) {
    for (int s : {0, 7, 59}) {
        clock.second = s;
        random.draws = 0;
        random.script.clear();
        // For second 7 this is 15 discards; with the pattern and Zelmora draws the deal takes 17,
        // which is 2 * 7 + 3.
        discard(2 * s + 1);
        script({0.5f, 0.9f});  // k = 3, then no Zelmora
        EXPECT_EQ(game.Generate_Figure(), kPatterns[3]);
        EXPECT_EQ(random.draws, 2 * s + 3);
        EXPECT_EQ(game.lngNewBonus(), 0);
        EXPECT_FALSE(game.blnNewZelmora());
    }
}

TEST_F(DealTest, TheFirstDrawPicksOneOfTheSevenPatterns) {
    // The pattern is the integer part of r * 7: 0.142 gives 0.994 and so 0, 0.143 gives 1.001 and
    // so 1. The largest draw must still give 6, the last index.
    const struct {
        float r;
        size_t k;
    } cases[] = {{0.0f, 0},   {0.142f, 0}, {0.143f, 1},  {0.5f, 3},
                 {0.857f, 5}, {0.858f, 6}, {kLargest, 6}};
    for (const auto& c : cases) {
        // At second 0 there is one discard, then the pattern draw; the last 0.0 keeps the deal
        // ordinary.
        random.script = {0.0f, c.r, 0.0f};
        EXPECT_EQ(game.Generate_Figure(), kPatterns[c.k]) << c.r;
    }
}

// The figures as the design's table draws them, the box's four rows from top to bottom: each
// draw deals exactly this pattern, and it loads cell for cell into this shape.
TEST_F(DealTest, EachDrawDealsItsFigureAsTheDesignsTableDrawsIt) {
    // A pattern lists the box column by column, each from top to bottom. In the first one, column
    // 1 is 1110 and column 2 is 1000, which makes the top row .XX. and the two below it .X.. each.
    const struct {
        const char* pattern;
        const char* rows;  // top to bottom, X a filled cell
    } figures[] = {
        {"0000111010000000", ".XX. .X.. .X.. ...."},
        {"0000011100010000", ".... .X.. .X.. .XX."},
        {"0000111100000000", ".X.. .X.. .X.. .X.."},
        {"0000010001100010", ".... .XX. ..XX ...."},
        {"0000001001100100", ".... ..XX .XX. ...."},
        {"0000001001110000", ".... ..X. .XX. ..X."},
        {"0000011001100000", ".... .XX. .XX. ...."},
        {"1001111110011111", "XXXX .X.X .X.X XXXX"},  // the super figure: an empty Zelmora one
    };
    for (size_t k = 0; k < std::size(figures); ++k) {
        SCOPED_TRACE("figure " + std::to_string(k));
        random.script.clear();
        // The seven ordinary patterns come from their own draw; the eighth row needs a Zelmora
        // deal with no cell filled.
        if (k < kPatterns.size())
            scriptOrdinaryDeal(k);
        else
            scriptZelmoraDeal("0000000000000000");
        const std::string dealt = game.Generate_Figure();
        EXPECT_EQ(dealt, figures[k].pattern);
        FigureGrid grid{};
        game.Initialize_Array_For_Plonix(grid, dealt);
        std::string rows;
        for (int y = 0; y < 4; ++y) {
            if (y > 0) rows += ' ';
            // The grid is indexed column first, so x has to run in the inner loop to write out a
            // row.
            for (int x = 0; x < 4; ++x) rows += grid[x][y] ? 'X' : '.';
        }
        EXPECT_EQ(rows, figures[k].rows);
    }
}

TEST_F(DealTest, AZelmoraFigureHasRandomCellsAndABonusBetween3000And5000Point1) {
    clock.second = 4;
    // Bonuses are in tenths of a point: 30000 is 3000 points and 50001 is 5000.1.
    const struct {
        float bonusDraw;
        int32_t bonus;
    } cases[] = {{0.0f, 30000}, {0.5f, 40000}, {kLargest, 50001}};
    for (const auto& c : cases) {
        // The script is not cleared here: each deal has to use up exactly its own values, or the
        // leftovers would shift the next case.
        random.draws = 0;
        discard(9);
        script({0.0f, 0.5f});  // k = 0, then 0.5 * 50 = 25: Zelmora
        discard(5);            // the second stirring: seconds + 1
        // Cells 1, 2 and 16 filled.
        script({0.9f, 0.8f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f,
                0.1f, 0.99f});
        script({c.bonusDraw});
        EXPECT_EQ(game.Generate_Figure(), "1100000000000001");
        EXPECT_TRUE(game.blnNewZelmora());
        EXPECT_EQ(game.lngNewBonus(), c.bonus);
        // 11 draws up to the Zelmora decision, 21 for the second stirring and the sixteen cells,
        // and 1 for the bonus: 33 in all.
        EXPECT_EQ(random.draws, (2 * 4 + 3) + (4 + 17) + 1);
    }
}

TEST_F(DealTest, AnEmptyZelmoraFigureBecomesTheSuperFigureWithoutABonusDraw) {
    clock.second = 2;
    discard(5);
    script({0.0f, 0.5f});
    discard(3);
    for (int i = 0; i < 16; ++i) script({0.1f});
    EXPECT_EQ(game.Generate_Figure(), kSuperPattern);
    EXPECT_TRUE(game.blnNewZelmora());
    EXPECT_EQ(game.lngNewBonus(), kSuperBonus);
    // 7 + 19 = 26 draws; a bonus draw would make it 27.
    EXPECT_EQ(random.draws, (2 * 2 + 3) + (2 + 17));
}

// The super figure is recognised by its cells, not only by an empty box, and here too its fixed
// bonus replaces the bonus draw.
TEST_F(DealTest, RandomCellsThatFormTheSuperPatternCountAsTheSuperFigure) {
    discard(1);
    script({0.0f, 0.5f});
    discard(1);
    for (char c : kSuperPattern) script({c == '1' ? 0.9f : 0.1f});
    EXPECT_EQ(game.Generate_Figure(), kSuperPattern);
    EXPECT_EQ(game.lngNewBonus(), kSuperBonus);
    EXPECT_EQ(random.draws, 3 + 17);
}

TEST_F(DealTest, ShiftingTheQueueMovesEverySlotUpAndDealsIntoTheLast) {
    // Each slot gets its own pattern and bonus, and only slot 3 the flag, so a field left behind
    // or moved to the wrong slot shows up.
    for (size_t i = 1; i <= 5; ++i)
        position.slot(i, FigureSlot{std::string(kPatterns[i]), static_cast<int32_t>(i), i == 3});
    random.script = {0.0f, 0.0f, 0.9f};  // seconds 0: one discard, k = 0, no Zelmora
    game.Shift_Queue();
    for (size_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(game.Queue()[i].strFIG, kPatterns[i + 1]);
        EXPECT_EQ(game.Queue()[i].lngBonus, static_cast<int32_t>(i + 1));
        EXPECT_EQ(game.Queue()[i].blnZelmora, i + 1 == 3);
    }
    EXPECT_EQ(game.Queue()[5].strFIG, kPatterns[0]);
    EXPECT_EQ(game.Queue()[5].lngBonus, 0);
    EXPECT_FALSE(game.Queue()[5].blnZelmora);
}

TEST_F(DealTest, OnlyADrawInsideTheOneInFiftyWindowDealsAZelmoraFigure) {
    // Integer part of r * 50 equal to 25: r from 0.5 up to, not including, 0.52.
    const struct {
        float r;
        bool zelmora;
    } cases[] = {{0.49999f, false}, {0.5f, true}, {0.5199f, true}, {0.52001f, false}};
    for (const auto& c : cases) {
        // An ordinary deal stops before the cell and bonus draws scripted below, so its unused
        // values must go before the next case.
        random.script.clear();
        discard(1);
        script({0.0f, c.r});  // pattern 0, then the Zelmora draw
        discard(1);
        for (int i = 0; i < 15; ++i) script({0.1f});
        // One filled cell keeps the box from being empty, which would turn it into the super
        // figure with another bonus.
        script({0.9f, 0.0f});  // one cell, then the bonus draw
        const std::string pattern = game.Generate_Figure();
        EXPECT_EQ(game.blnNewZelmora(), c.zelmora) << c.r;
        EXPECT_EQ(pattern, c.zelmora ? "0000000000000001" : kPatterns[0]) << c.r;
        EXPECT_EQ(game.lngNewBonus(), c.zelmora ? 30000 : 0) << c.r;
    }
}

// The game keeps the flag and bonus of the last deal, so each new deal has to overwrite both, also
// when it is ordinary and draws no bonus.
TEST_F(DealTest, AFigureDealtAfterAZelmoraFigureCarriesOnlyItsOwnBonus) {
    const struct {
        const char* what;
        std::string first;  // the cells of the Zelmora figure dealt before
        std::string second;
        int32_t secondBonus;
    } cases[] = {
        {"ordinary after Zelmora", "1000000000000000", "", 0},
        {"ordinary after super", "0000000000000000", "", 0},
        {"Zelmora after Zelmora", "1000000000000000", "0100000000000000", 35000},
        {"Zelmora after super", "0000000000000000", "0100000000000000", 35000},
        {"super after Zelmora", "1000000000000000", "0000000000000000", kSuperBonus},
    };
    for (const auto& c : cases) {
        random.script.clear();
        scriptZelmoraDeal(c.first, kLargest);
        game.Generate_Figure();
        ASSERT_TRUE(game.blnNewZelmora()) << c.what;
        // A first bonus above 50000 cannot be mistaken for the 0 or 35000 expected from the second
        // deal.
        ASSERT_GT(game.lngNewBonus(), 50000) << c.what;  // 50001 or the super bonus
        if (c.second.empty())
            scriptOrdinaryDeal(4);
        else
            scriptZelmoraDeal(c.second, 0.25f);
        const std::string pattern = game.Generate_Figure();
        EXPECT_EQ(game.blnNewZelmora(), !c.second.empty()) << c.what;
        EXPECT_EQ(game.lngNewBonus(), c.secondBonus) << c.what;
        if (c.second.empty()) {
            EXPECT_EQ(pattern, kPatterns[4]) << c.what;
        }
    }
}

TEST_F(DealTest, ShiftingTheQueueStoresTheDealtFiguresBonusAndFlagInTheLastSlot) {
    const struct {
        std::string cells;  // empty: an ordinary deal
        std::string pattern;
        int32_t bonus;
    } cases[] = {
        {"", std::string(kPatterns[6]), 0},
        {"0000000000000011", "0000000000000011", 35000},
        {"0000000000000000", std::string(kSuperPattern), kSuperBonus},
    };
    // Old slots carry 777 and a set flag, so an ordinary deal passes only if it stores 0 and false
    // over them.
    for (const auto& c : cases) {
        // The slot the deal lands in held a Zelmora figure of another bonus before.
        for (size_t i = 1; i <= 5; ++i)
            position.slot(i, FigureSlot{std::string(kPatterns[0]), 777, true});
        random.script.clear();
        if (c.cells.empty())
            scriptOrdinaryDeal(6);
        else
            scriptZelmoraDeal(c.cells, 0.25f);
        game.Shift_Queue();
        EXPECT_EQ(game.Queue()[5].strFIG, c.pattern);
        EXPECT_EQ(game.Queue()[5].lngBonus, c.bonus) << c.pattern;
        EXPECT_EQ(game.Queue()[5].blnZelmora, !c.cells.empty()) << c.pattern;
        // Slot 4 must hold what slot 5 held before: the slots move up before the new figure is
        // stored, otherwise the old last one would be lost.
        EXPECT_EQ(game.Queue()[4].lngBonus, 777);
    }
}

TEST_F(DealTest, TheNextFigureIsAnnouncedByItsKind) {
    const struct {
        std::string pattern;
        bool zelmora;
        int32_t bonus;
        Color color;
    } cases[] = {
        {"0000111100000000", false, 0, kCyan},
        {"1100000000000001", true, 41234, kRed},
        {"1100000000000001", true, 30005, kRed},
        {std::string(kSuperPattern), true, kSuperBonus, kBlue},
    };
    for (const auto& c : cases) {
        // The same game serves all the cases, so the recorded sounds and reports are emptied to
        // leave only this announcement.
        reports = FakeGameReports{};
        events = FakeGameEvents{};
        position.slot(2, FigureSlot{c.pattern, c.bonus, c.zelmora});
        game.Show_Figure_Bonus();
        EXPECT_EQ(game.ColorFigura(), c.color) << c.bonus;
        if (!c.zelmora) {
            EXPECT_TRUE(events.sounds.empty());
            EXPECT_TRUE(reports.order.empty()) << "an ordinary figure is not announced";
            continue;
        }
        EXPECT_EQ(events.sounds, std::vector<Sound>{Sound::Zelmora});
        // The first value tells the super figure from other Zelmora figures; the second is the
        // bonus stored in the slot.
        EXPECT_EQ(reports.next,
                  (std::vector<FakeGameReports::Next>{{c.pattern == kSuperPattern, c.bonus}}));
        EXPECT_EQ(reports.order, std::vector<std::string>{"zelmoraComesNext"});
    }
}

}  // namespace
}  // namespace zelmora
