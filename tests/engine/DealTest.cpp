#include "GameFixture.h"

namespace zelmora {
namespace {

class DealTest : public GameFixture {
  protected:
    void script(std::initializer_list<float> values) {
        random.script.insert(random.script.end(), values);
    }
    void discard(int n) {
        for (int i = 0; i < n; ++i) random.script.push_back(0.0f);
    }
};

constexpr float kLargest = 1.0f - 1.0f / 16777216.0f;

TEST_F(DealTest, AnOrdinaryDealDrawsTwiceTheSecondsPlusThree) {
    for (int s : {0, 7, 59}) {
        clock.second = s;
        random.draws = 0;
        random.script.clear();
        discard(2 * s + 1);
        script({0.5f, 0.9f});  // k = 3, then no Zelmora
        EXPECT_EQ(game.Generate_Figure(), kPatterns[3]);
        EXPECT_EQ(random.draws, 2 * s + 3);
        EXPECT_EQ(game.lngNewBonus, 0);
        EXPECT_FALSE(game.blnNewZelmora);
    }
}

TEST_F(DealTest, TheFirstDrawPicksOneOfTheSevenPatterns) {
    const struct {
        float r;
        size_t k;
    } cases[] = {{0.0f, 0},   {0.142f, 0}, {0.143f, 1},  {0.5f, 3},
                 {0.857f, 5}, {0.858f, 6}, {kLargest, 6}};
    for (const auto& c : cases) {
        random.script = {0.0f, c.r, 0.0f};
        EXPECT_EQ(game.Generate_Figure(), kPatterns[c.k]) << c.r;
    }
}

TEST_F(DealTest, AZelmoraFigureHasRandomCellsAndABonusBetween3000And5000Point1) {
    clock.second = 4;
    const struct {
        float bonusDraw;
        int32_t bonus;
    } cases[] = {{0.0f, 30000}, {0.5f, 40000}, {kLargest, 50001}};
    for (const auto& c : cases) {
        random.draws = 0;
        discard(9);
        script({0.0f, 0.5f});  // k = 0, then 0.5 * 50 = 25: Zelmora
        discard(5);            // the second stirring: seconds + 1
        // Cells 1, 2 and 16 filled.
        script({0.9f, 0.8f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f,
                0.1f, 0.99f});
        script({c.bonusDraw});
        EXPECT_EQ(game.Generate_Figure(), "1100000000000001");
        EXPECT_TRUE(game.blnNewZelmora);
        EXPECT_EQ(game.lngNewBonus, c.bonus);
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
    EXPECT_TRUE(game.blnNewZelmora);
    EXPECT_EQ(game.lngNewBonus, kSuperBonus);
    EXPECT_EQ(random.draws, (2 * 2 + 3) + (2 + 17));
}

TEST_F(DealTest, RandomCellsThatFormTheSuperPatternCountAsTheSuperFigure) {
    discard(1);
    script({0.0f, 0.5f});
    discard(1);
    for (char c : kSuperPattern) script({c == '1' ? 0.9f : 0.1f});
    EXPECT_EQ(game.Generate_Figure(), kSuperPattern);
    EXPECT_EQ(game.lngNewBonus, kSuperBonus);
    EXPECT_EQ(random.draws, 3 + 17);
}

TEST_F(DealTest, ShiftingTheQueueMovesEverySlotUpAndDealsIntoTheLast) {
    for (size_t i = 1; i <= 5; ++i)
        game.Queue[i] = FigureSlot{std::string(kPatterns[i]), static_cast<int32_t>(i), i == 3};
    random.script = {0.0f, 0.0f, 0.9f};  // seconds 0: one discard, k = 0, no Zelmora
    game.Shift_Queue();
    for (size_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(game.Queue[i].strFIG, kPatterns[i + 1]);
        EXPECT_EQ(game.Queue[i].lngBonus, static_cast<int32_t>(i + 1));
        EXPECT_EQ(game.Queue[i].blnZelmora, i + 1 == 3);
    }
    EXPECT_EQ(game.Queue[5].strFIG, kPatterns[0]);
    EXPECT_EQ(game.Queue[5].lngBonus, 0);
    EXPECT_FALSE(game.Queue[5].blnZelmora);
}

TEST_F(DealTest, TheNextFigureIsAnnouncedByItsKind) {
    const struct {
        std::string pattern;
        bool zelmora;
        int32_t bonus;
        Color color;
        const char* caption;
        const char* line;
    } cases[] = {
        {"0000111100000000", false, 0, kCyan, "", ""},
        {"1100000000000001", true, 41234, kRed, "Zelmora-фигурка Bonus 4123 у.е.", "...Zelmora"},
        {"1100000000000001", true, 30005, kRed, "Zelmora-фигурка Bonus 3000 у.е.", "...Zelmora"},
        {"1100000000000001", true, 30015, kRed, "Zelmora-фигурка Bonus 3002 у.е.", "...Zelmora"},
        {std::string(kSuperPattern), true, kSuperBonus, kBlue, "This Is Zelmora Bonus 25000 у.е.",
         "...SUPER ZELMORA !!!"},
    };
    for (const auto& c : cases) {
        view = FakeGameView{};
        game.Queue[2] = FigureSlot{c.pattern, c.bonus, c.zelmora};
        game.Show_Figure_Bonus();
        EXPECT_EQ(game.ColorFigura, c.color) << c.caption;
        EXPECT_EQ(view.caption(Label::Firma), c.caption);
        if (!c.zelmora) {
            EXPECT_TRUE(view.sounds.empty());
            EXPECT_TRUE(view.statistics.empty());
            EXPECT_FALSE(view.visible.contains(Label::Firma));
            continue;
        }
        EXPECT_EQ(view.sounds, std::vector<Sound>{Sound::Zelmora});
        EXPECT_TRUE(view.visible[Label::Firma]);
        EXPECT_EQ(view.foreColors[Label::Firma], c.color == kBlue ? kBlue : kCyan);
        EXPECT_EQ(view.statistics, std::vector<std::string>{c.line});
        EXPECT_EQ(view.selectedStatistic, -1);
    }
}

}  // namespace
}  // namespace zelmora
