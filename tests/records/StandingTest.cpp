#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Numeric.h"
#include "records/RecordsTable.h"
#include "records/Standing.h"

namespace zelmora {
namespace {

// Records what the standing reports, one event a line.
class RecordingEvents final : public StandingEvents {
  public:
    void placeAtStart(int16_t place) override {
        events.push_back("start " + std::to_string(place));
    }
    void nextPlaceAhead(double points) override { events.push_back("ahead " + numberText(points)); }
    void placeTaken(int16_t place) override { events.push_back("taken " + std::to_string(place)); }

    std::vector<std::string> events;
};

// Callers pass the scores best first; index 0 becomes the line of place 1.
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

    RecordingEvents view;
    Standing standing{view};
    std::vector<QString> lines;
    bool sweeping = false;
};

TEST_F(LiveStanding, TheStartPlacesTheScoreBelowEveryEntry) {
    for (int count : {0, 1, 98, 99, 150, 40000}) {
        view.events.clear();
        standing.startGame(count);
        const int16_t place = static_cast<int16_t>(std::min(count, 32767));
        EXPECT_EQ(standing.intPlace(), place);
        EXPECT_EQ(view.events, Events{"start " + std::to_string(place)}) << count;
    }
}

TEST_F(LiveStanding, AnEmptyTableGivesFirstPlaceAndNeverAVictory) {
    start({});
    EXPECT_EQ(update(500), Events{});
    EXPECT_EQ(standing.intPlace(), 0);
}

TEST_F(LiveStanding, AnEqualScoreDoesNotOvertakeAndOneMorePointIsTheVictory) {
    start({100});
    EXPECT_EQ(update(100), (Events{"ahead 0"}));
    EXPECT_EQ(update(101), (Events{"sweep on", "taken 0"}));
    EXPECT_EQ(update(5000), Events{});
}

TEST_F(LiveStanding, AClimbOverSeveralEntriesGivesOneSelectionCaptionAndStatisticsLine) {
    start({500, 400, 300, 200, 100});
    EXPECT_EQ(update(50), (Events{"ahead 50"}));
    EXPECT_EQ(update(350), (Events{"sweep on", "ahead 50", "taken 2"}));
    EXPECT_EQ(standing.intPlace(), 2);
    // A sweep already under way is not started again.
    EXPECT_EQ(update(450), (Events{"ahead 50", "taken 1"}));
    EXPECT_EQ(update(460), (Events{"ahead 40"}));
    EXPECT_EQ(update(900).back(), "taken 0");
    EXPECT_EQ(standing.intPlace(), 0);
}

TEST_F(LiveStanding, AFullTableShowsNoPlaceUntilItsLastEntryIsOvertaken) {
    std::vector<double> scores;
    for (int i = 0; i < 99; ++i) scores.push_back(1000 - 10 * i);
    lines = tableLines(scores);
    standing.startGame(99);
    EXPECT_EQ(view.events, Events{"start 99"});
    EXPECT_EQ(update(19), Events{"ahead 1"});
    EXPECT_EQ(update(21), (Events{"sweep on", "ahead 9", "taken 98"}));
}

TEST_F(LiveStanding, ScoresAreComparedByTheLastSixCharactersOfTheirLine) {
    start({1234567, 10});
    EXPECT_DOUBLE_EQ(Standing::scoreOfLine(lines[0]), 234567);
    EXPECT_EQ(update(300000).back(), "taken 0");
    // A long edited name can leave no number in the tail: it counts as 0.
    lines = {QStringLiteral("1. AVeryLongNameIndeed7")};
    standing.startGame(1);
    EXPECT_DOUBLE_EQ(Standing::scoreOfLine(lines[0]), 0);
    EXPECT_EQ(update(1).back(), "taken 0");
}

TEST_F(LiveStanding, FewerLinesThanThePlaceAreNeverRead) {
    lines = tableLines({100});
    standing.startGame(3);
    // 1000 would beat the one line there is, but the place of 3 points past it, so nothing is
    // shown.
    EXPECT_EQ(update(1000), Events{});
}

}  // namespace
}  // namespace zelmora
