/*
 * Drives a StandingPresenter directly against a loaded main window and reads the results back from
 * the window's own labels, lists and buttons. Places go in counted from zero and come out in
 * captions counted from one. The presenter keeps its sweep step between ticks, so the sweep test
 * delivers its ticks in order and checks the step after each.
 */
#include <QListWidget>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "ui/flow/StandingPresenter.h"
#include "ui/widgets/ControlLook.h"

namespace zelmora::testing {
namespace {

constexpr Color kGreen = 0x0000FF00;

// What the live standing reports, shown in the main window: the place captions, the records
// list's selection, the statistics lines and the sweep over the menu buttons.
class StandingPresenterTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        // The order matters: the form is loaded first, then its lists are replaced with known
        // contents. Three records make rows 0 to 2 selectable, and the emptied statistics put the
        // first line a test causes at row 0.
        MainWindowFixture::SetUp();
        controller->Form_Load();
        window->showRecordsList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        window->clearStatistics();
        presenter.emplace(*window);
    }
    QString statistic(int row) {
        // A row past the end gives an empty string, so a missing line fails the comparison instead
        // of dereferencing a null item.
        QListWidget* list = window->sideWindows().lstStatistic();
        return row < list->count() ? list->item(row)->text() : QString();
    }

    std::optional<StandingPresenter> presenter;
};

TEST_F(StandingPresenterTest, TheStartShowsThePlaceWhileTheTableHasFewerThan99Lines) {
    const std::pair<int16_t, const char*> cases[] = {
        {0, "Place # 1"}, {1, "Place # 2"}, {98, "Place # 99"}, {99, ""}, {150, ""}};
    for (const auto& [place, caption] : cases) {
        // One presenter serves all the cases, so place 99 also shows that the "Place # 99" left by
        // place 98 is cleared.
        presenter->placeAtStart(place);
        EXPECT_EQ(ui().lblPosition->text(), QString::fromUtf8(caption)) << place;
    }
}

TEST_F(StandingPresenterTest, ThePlaceAheadShowsThePointsItLacks) {
    for (const auto& [points, caption] : std::vector<std::pair<double, const char*>>{
             {0, "Next Place : +0"}, {350, "Next Place : +350"}}) {
        presenter->nextPlaceAhead(points);
        EXPECT_EQ(ui().lblNextPlace->text(), QString::fromUtf8(caption));
    }
}

TEST_F(StandingPresenterTest, AnOvertakingSelectsItsLineAndListsThePlaceOrTheVictory) {
    presenter->placeAtStart(99);  // no place caption yet
    presenter->placeTaken(2);
    EXPECT_EQ(ui().lblPosition->text(), QStringLiteral("Place # 3"));
    EXPECT_EQ(window->sideWindows().lstTable()->currentRow(), 2);
    EXPECT_EQ(statistic(0), QStringLiteral("...Place : 3"));
    EXPECT_FALSE(ui().lblNextPlace->isHidden());
    // Taken while third, so the last check proves that the victory changed the colour and that it
    // was not palette entry 11 already.
    const Color before = foreColor(ui().lblPosition);

    presenter->placeTaken(0);
    EXPECT_EQ(ui().lblPosition->text(), QStringLiteral("Place # 1"));
    EXPECT_EQ(window->sideWindows().lstTable()->currentRow(), 0);
    EXPECT_EQ(statistic(1), QStringLiteral("...VICTORY !!!"));
    EXPECT_TRUE(ui().lblNextPlace->isHidden());
    EXPECT_EQ(foreColor(ui().lblPosition), kPalette[11]);
    EXPECT_NE(before, kPalette[11]);
}

TEST_F(StandingPresenterTest, TheSweepLightsTheMenuButtonsLeftToRightAndEndsOnTheFifthTick) {
    constexpr Color normal = 0x000000C0;
    presenter->setMenuColor(normal);
    const ControlTable& t = window->controls();
    const char* const names[] = {"chkPause", "chkHelp", "chkDemo", "chkExit"};
    const auto colours = [&] {
        std::vector<Color> now;
        for (const char* name : names)
            now.push_back(ControlTable::backColor(*t.entry(QString::fromLatin1(name))));
        return now;
    };
    const std::vector<Color> start = colours();
    // The buttons a tick has painted so far, in their colours; the others keep theirs.
    const std::map<int, Color> painted[] = {
        {{0, kGreen}},
        {{0, normal}, {1, kGreen}},
        {{0, normal}, {1, normal}, {2, kGreen}},
        {{0, normal}, {1, normal}, {2, normal}, {3, kGreen}},
        {{0, normal}, {1, normal}, {2, normal}, {3, normal}},
    };
    for (int tick = 0; tick < 5; ++tick) {
        // The result tells whether the sweep goes on: true for ticks 0 to 3, false for tick 4,
        // after which the step is back at 0.
        EXPECT_EQ(presenter->tmrMigMenuControls_Timer(), tick < 4) << tick;
        // Each expectation is built from the starting colours, not from the previous tick, so a
        // row of painted has to name every button reached so far. At tick 1 button 0 is normal
        // again, button 1 is green, and buttons 2 and 3 keep their starting colours.
        std::vector<Color> expected = start;
        for (const auto& [i, c] : painted[tick]) expected[static_cast<size_t>(i)] = c;
        EXPECT_EQ(colours(), expected) << tick;
        EXPECT_EQ(presenter->intMigStep(), (tick + 1) % 5);
    }
}

}  // namespace
}  // namespace zelmora::testing
