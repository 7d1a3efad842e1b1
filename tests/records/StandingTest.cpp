#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "records/RecordsTable.h"
#include "records/Standing.h"

namespace zelmora {
namespace {

// Records what the standing shows, one event a line.
class RecordingView final : public StandingView {
  public:
    void setCaption(Label label, std::string_view text) override {
        captions[label] = std::string(text);
        events.push_back(name(label) + " = " + std::string(text));
    }
    void setForeColor(Label label, Color color) override {
        events.push_back(name(label) + " colour " + std::to_string(color));
    }
    void setLabelVisible(Label label, bool visible) override {
        events.push_back(name(label) + (visible ? " shown" : " hidden"));
    }
    void selectTableLine(int index) override {
        events.push_back("select " + std::to_string(index));
    }
    void appendStatistic(std::string_view line, bool) override {
        events.push_back("stat " + std::string(line));
    }
    void setMenuButtonColor(MenuButton button, Color color) override { buttons[button] = color; }

    static std::string name(Label label) {
        return label == Label::Position ? "position" : label == Label::NextPlace ? "next" : "other";
    }

    std::vector<std::string> events;
    std::map<Label, std::string> captions;
    std::map<MenuButton, Color> buttons;
};

std::vector<QString> tableLines(const std::vector<double>& scores) {
    std::vector<QString> lines;
    for (size_t i = 0; i < scores.size(); ++i)
        lines.push_back(RecordsTable::tableLine(static_cast<int>(i) + 1, "Name", scores[i]));
    return lines;
}

using Events = std::vector<std::string>;

class LiveStanding : public ::testing::Test {
  protected:
    // Starts a game against the given table and forgets what the start showed.
    void start(const std::vector<double>& scores) {
        lines = tableLines(scores);
        standing.startGame(static_cast<int>(lines.size()));
        view.events.clear();
    }
    // A landing, with the sweep's timer kept as the game's controller keeps it: started on an
    // overtaking unless it runs, stopped when a tick says the sweep is done. A start of the sweep
    // is listed first.
    Events update(int32_t result) {
        view.events.clear();
        if (standing.Update_Place(result, lines) && !sweeping) {
            sweeping = true;
            view.events.insert(view.events.begin(), "sweep on");
        }
        return view.events;
    }
    void sweepTick() {
        if (!standing.tmrMigMenuControls_Timer()) sweeping = false;
    }

    RecordingView view;
    Standing standing{view};
    std::vector<QString> lines;
    bool sweeping = false;
};

TEST_F(LiveStanding, TheStartShowsThePlaceBelowTheTableWhileItHasFewerThan99Lines) {
    const std::pair<int, std::string> cases[] = {
        {0, "Place # 1"}, {1, "Place # 2"}, {98, "Place # 99"}, {99, ""}, {150, ""}};
    for (const auto& [count, caption] : cases) {
        standing.startGame(count);
        EXPECT_EQ(standing.intPlace(), count);
        EXPECT_EQ(view.captions[Label::Position], caption) << count;
    }
}

TEST_F(LiveStanding, AnEmptyTableGivesFirstPlaceAndNeverAVictory) {
    start({});
    EXPECT_EQ(update(500), Events{});
    EXPECT_EQ(standing.intPlace(), 0);
}

TEST_F(LiveStanding, AnEqualScoreDoesNotOvertakeAndOneMorePointIsTheVictory) {
    start({100});
    EXPECT_EQ(update(100), (Events{"next = Next Place : +0"}));
    EXPECT_EQ(update(101), (Events{"sweep on", "select 0", "position = Place # 1",
                                   "position colour " + std::to_string(0x00FFFF00), "next hidden",
                                   "stat ...VICTORY !!!"}));
    EXPECT_EQ(update(5000), Events{});
}

TEST_F(LiveStanding, AClimbOverSeveralEntriesGivesOneSelectionCaptionAndStatisticsLine) {
    start({500, 400, 300, 200, 100});
    EXPECT_EQ(update(50), (Events{"next = Next Place : +50"}));
    EXPECT_EQ(update(350), (Events{"sweep on", "next = Next Place : +50", "select 2",
                                   "position = Place # 3", "stat ...Place : 3"}));
    EXPECT_EQ(standing.intPlace(), 2);
    // A sweep already under way is not started again.
    EXPECT_EQ(update(450), (Events{"next = Next Place : +50", "select 1", "position = Place # 2",
                                   "stat ...Place : 2"}));
    EXPECT_EQ(update(460), (Events{"next = Next Place : +40"}));
    EXPECT_EQ(update(900).back(), "stat ...VICTORY !!!");
    EXPECT_EQ(standing.intPlace(), 0);
}

TEST_F(LiveStanding, AFullTableShowsNoPlaceUntilItsLastEntryIsOvertaken) {
    std::vector<double> scores;
    for (int i = 0; i < 99; ++i) scores.push_back(1000 - 10 * i);
    lines = tableLines(scores);
    standing.startGame(99);
    EXPECT_EQ(view.captions[Label::Position], "");
    update(19);
    EXPECT_EQ(view.captions[Label::Position], "");
    update(21);
    EXPECT_EQ(view.captions[Label::Position], "Place # 99");
}

TEST_F(LiveStanding, ScoresAreComparedByTheLastSixCharactersOfTheirLine) {
    start({1234567, 10});
    EXPECT_DOUBLE_EQ(Standing::scoreOfLine(lines[0]), 234567);
    EXPECT_EQ(update(300000).back(), "stat ...VICTORY !!!");
    // A long edited name can leave no number in the tail: it counts as 0.
    lines = {QStringLiteral("1. AVeryLongNameIndeed7")};
    standing.startGame(1);
    EXPECT_DOUBLE_EQ(Standing::scoreOfLine(lines[0]), 0);
    EXPECT_EQ(update(1).back(), "stat ...VICTORY !!!");
}

TEST_F(LiveStanding, FewerLinesThanThePlaceAreNeverRead) {
    lines = tableLines({100});
    standing.startGame(3);
    EXPECT_EQ(update(1000), Events{});
}

TEST_F(LiveStanding, TheSweepLightsTheMenuButtonsLeftToRightAndEndsOnTheFifthTick) {
    constexpr Color normal = 0x000000C0;
    standing.setMenuColor(normal);
    start({100});
    update(200);
    ASSERT_TRUE(sweeping);
    using B = MenuButton;
    const std::map<B, Color> expected[] = {
        {{B::Pause, kGreen}},
        {{B::Pause, normal}, {B::Help, kGreen}},
        {{B::Pause, normal}, {B::Help, normal}, {B::Demo, kGreen}},
        {{B::Pause, normal}, {B::Help, normal}, {B::Demo, normal}, {B::Exit, kGreen}},
        {{B::Pause, normal}, {B::Help, normal}, {B::Demo, normal}, {B::Exit, normal}},
    };
    for (int tick = 0; tick < 5; ++tick) {
        EXPECT_TRUE(sweeping) << tick;
        sweepTick();
        EXPECT_EQ(view.buttons, expected[tick]) << tick;
        EXPECT_EQ(standing.intMigStep(), (tick + 1) % 5);
    }
    EXPECT_FALSE(sweeping);
}

}  // namespace
}  // namespace zelmora
