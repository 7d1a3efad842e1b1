/*
 * Hands a GamePresenter the events of a game directly and reads the outcome from the labels, the
 * list and the pad buttons of the main window, without playing. Scores and figure bonuses go in as
 * tenths of a point and come out as whole points, rounded to the nearest with halves going to the
 * even number; the time bonus is shown as it is given. Widgets keep what an earlier call left in
 * them, so several tests first bring them into a contrasting state to make the effect of the next
 * call visible.
 */
#include <QListWidget>
#include <optional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "ui/flow/GamePresenter.h"
#include "ui/widgets/ControlLook.h"

namespace zelmora::testing {
namespace {

// Resting colours are handed in with the call and shown as given; this is the one used wherever
// the test needs no particular palette entry.
constexpr Color kRest = 0x00800080;

// What the rules report, shown in the main window: the captions and their colours, the pad, the
// statistics lines, the flashes.
class GamePresenterTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        controller->Form_Load();
        // The start may have written lines of its own; the tests compare the whole list, so it has
        // to begin empty.
        window->clearStatistics();
        presenter.bind(window);
    }
    // Returns all lines in order, so a comparison also fails on a line too many.
    QStringList statistics() {
        QStringList lines;
        QListWidget* list = window->sideWindows().lstStatistic();
        for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
        return lines;
    }
    // Gives -1 when no row is current, which is what the tests expect after announcements.
    int selectedStatistic() { return window->sideWindows().lstStatistic()->currentRow(); }
    // Index -1 stands for a control that is not part of an indexed group, such as cmdDown. The
    // entry is dereferenced at once, so the name and index must exist in the table.
    Color padColor(const char* name, int index = -1) {
        return ControlTable::backColor(*window->controls().entry(QString::fromLatin1(name), index));
    }
    static QString text(const char* utf8) { return QString::fromUtf8(utf8); }

    GamePresenter presenter;
};

TEST_F(GamePresenterTest, ALandingsLineShowsItsOwnPointsAndRowsAndIsSelected) {
    // The points are tenths and are rounded, not cut: 2750 + 1950 + 32 + 41234 = 45966 is 4596.6
    // and shows as 4597, and 2750 + 1800 + 28 = 4578 shows as 458. With 0 rows the arrow part is
    // left out, and one row still reads "1 lines".
    const struct {
        int16_t figure;
        int32_t points;
        int16_t rows;
        const char* line;
    } cases[] = {
        {1, 1950 + 32, 0, "1. +198"},
        {1, 2750 + 1950 + 32, 1, "1. +473 -> 1 lines"},
        {1, 8000 + 1950 + 32, 2, "1. +998 -> 2 lines"},
        {1, 22250 + 1950 + 32, 3, "1. +2423 -> 3 lines"},
        {1, 50000 + 1950 + 32, 4, "1. +5198 -> 4 lines"},
        {1, 2750 + 1950 + 32 + 41234, 1, "1. +4597 -> 1 lines"},
        {2, 2750 + 1800 + 28, 1, "2. +458 -> 1 lines"},
        {1, 31982, 0, "1. +3198"},
    };
    for (const auto& c : cases) {
        window->clearStatistics();
        presenter.landingScored(c.figure, c.points, c.rows);
        EXPECT_EQ(statistics(), QStringList{text(c.line)});
        EXPECT_EQ(selectedStatistic(), 0);
    }
}

TEST_F(GamePresenterTest, TheScoreTheSumsAndTheTimeBonusShowInWholePoints) {
    // 6565 is 656.5, exactly half way, and goes to the even 656.
    for (const auto& [tenths, caption] : std::vector<std::pair<int32_t, const char*>>{
             {1982, "198"}, {6565, "656"}, {4732, "473"}, {0, "0"}}) {
        presenter.scoreChanged(tenths);
        EXPECT_EQ(ui().lblScore->text(), text(caption));
    }
    // No Zelmora figure landed yet: the sum's caption stays as the start left it.
    presenter.gameStarted();
    // A sum of 0 must leave the caption empty instead of writing a bonus of 0.
    presenter.zelmoraBonusSummed(0);
    EXPECT_EQ(ui().lblSumBonus->text(), QString());
    presenter.zelmoraBonusSummed(41234);
    EXPECT_EQ(ui().lblSumBonus->text(), text("  Zelmora Bonus : 4123"));
    // The presenter is given the running sum and does not add up itself: 71234 replaces the 4123
    // shown before with 7123.
    presenter.zelmoraBonusSummed(71234);
    EXPECT_EQ(ui().lblSumBonus->text(), text("  Zelmora Bonus : 7123"));
    // These are whole points already and are shown unchanged, including -1 and a bonus of 200 that
    // is larger than its total of 195.
    for (const auto& [bonus, total] :
         std::vector<std::pair<int16_t, int32_t>>{{0, 0}, {-1, 195}, {200, 195}, {194, 195}}) {
        presenter.timeBonusChanged(bonus, total);
        EXPECT_EQ(ui().lblTimeBonus->text(), QString::number(bonus));
        EXPECT_EQ(ui().lblTotalScore->text(), QString::number(total));
    }
}

TEST_F(GamePresenterTest, TheNextFigureIsAnnouncedByItsKind) {
    // The two middle amounts pin down the rounding of halves: 30005 is 3000.5 and gives 3000,
    // while 30015 is 3001.5 and gives 3002. Both go to the even neighbour.
    const struct {
        bool super;
        int32_t bonus;
        Color color;
        const char* caption;
        const char* line;
    } cases[] = {
        {false, 41234, kCyan, "Zelmora-фигурка Bonus 4123 у.е.", "...Zelmora"},
        {false, 30005, kCyan, "Zelmora-фигурка Bonus 3000 у.е.", "...Zelmora"},
        {false, 30015, kCyan, "Zelmora-фигурка Bonus 3002 у.е.", "...Zelmora"},
        {true, kSuperBonus, kBlue, "This Is Zelmora Bonus 25000 у.е.", "...SUPER ZELMORA !!!"},
    };
    for (const auto& c : cases) {
        window->clearStatistics();
        presenter.figureFixed(kRest);  // the last notice comes down
        // isHidden asks for the label's own state, so the check does not depend on whether the
        // main window is on the screen.
        ASSERT_TRUE(ui().lblFirma->isHidden());
        presenter.zelmoraComesNext(c.super, c.bonus);
        EXPECT_FALSE(ui().lblFirma->isHidden()) << c.caption;
        EXPECT_EQ(ui().lblFirma->text(), text(c.caption));
        EXPECT_EQ(foreColor(ui().lblFirma), c.color);
        EXPECT_EQ(statistics(), QStringList{text(c.line)});
        EXPECT_EQ(selectedStatistic(), -1) << "an announcement is not selected";
    }
    // A new game's first deal takes a notice of the last game's down.
    presenter.firstFiguresDealt();
    EXPECT_TRUE(ui().lblFirma->isHidden());
}

TEST_F(GamePresenterTest, RowsScoredCountTheirKindAndLightAllFourLineBonuses) {
    // Passing true turns a label dark, so all four start black and the yellow below can only come
    // from rowsScored.
    for (int n = 1; n <= 4; ++n) presenter.lineBonusBlinked(static_cast<int16_t>(n), true);
    // The arguments are the kind, how often it was scored, and the tenths for one such landing: 3
    // * 8000 = 24000 tenths, shown as 2400.
    presenter.rowsScored(2, 3, 8000);
    EXPECT_EQ(ui().lblCountLines[2]->text(), text("2-Lines*3 = 2400"));
    // Scoring two rows at once lights all four labels, not just the second.
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(foreColor(ui().lblCountLines[n]), kYellow) << n;
    presenter.rowsScored(4, 1, 50000);
    EXPECT_EQ(ui().lblCountLines[4]->text(), text("4-Lines*1 = 5000"));
    // 7 * 2750 = 19250 tenths, shown as 1925.
    presenter.rowsScored(1, 7, 2750);
    EXPECT_EQ(ui().lblCountLines[1]->text(), text("1-Lines*7 = 1925"));
    // The blink: dark is black, lit is yellow, on the label of its kind alone.
    presenter.lineBonusBlinked(3, true);
    EXPECT_EQ(foreColor(ui().lblCountLines[3]), kBlack);
    EXPECT_EQ(foreColor(ui().lblCountLines[2]), kYellow);
    presenter.lineBonusBlinked(3, false);
    EXPECT_EQ(foreColor(ui().lblCountLines[3]), kYellow);
}

TEST_F(GamePresenterTest, TheRemainingRowsShowAsDigitsAndARiseListsTheLevelAndTheScore) {
    // From 8 down to 1 the text counts up to the number of rows left. Zero does not give an empty
    // text but all nine digits; only negative numbers empty the label.
    const std::pair<int, const char*> remain[] = {
        {8, "12345678"}, {7, "1234567"}, {6, "123456"},    {5, "12345"}, {4, "1234"}, {3, "123"},
        {2, "12"},       {1, "1"},       {0, "123456789"}, {-1, ""},     {-5, ""}};
    for (const auto& [rows, digits] : remain) {
        presenter.rowsRemainingChanged(rows);
        EXPECT_EQ(ui().lblRemain->text(), text(digits)) << rows;
    }
    presenter.levelRose(1, 12345);
    EXPECT_EQ(ui().lblLevel->text(), text("Level # 1"));
    presenter.levelRose(10, 5000);
    EXPECT_EQ(ui().lblLevel->text(), text("Level # 10"));
    // Each rise adds two lines, the level and then the score, and the list is not cleared in
    // between. 12345 tenths are 1234.5 points and round to the even 1234.
    EXPECT_EQ(statistics(), (QStringList{text("...Level # 1"), text("...Score : 1234"),
                                         text("...Level # 10"), text("...Score : 500")}));
    EXPECT_EQ(selectedStatistic(), -1);
}

TEST_F(GamePresenterTest, TheLevelFlashesThePaletteColoursDrawnAndSettlesOnItsLevelsColour) {
    // While flashing, the number is the palette index itself, tried at both ends of the range, 0
    // and 15.
    for (int index : {0, 1, 8, 13, 15}) {
        presenter.levelFlashed(index);
        EXPECT_EQ(foreColor(ui().lblLevel), kPalette[static_cast<size_t>(index)]);
    }
    // The settled colour is one entry past the level and stops at 15: level 3 takes entry 4, level
    // 14 takes 15, and level 20 also takes 15 instead of running off the palette.
    for (const auto& [level, colour] :
         std::vector<std::pair<int16_t, size_t>>{{0, 1}, {3, 4}, {10, 11}, {14, 15}, {20, 15}}) {
        presenter.levelFlashSettled(level);
        EXPECT_EQ(foreColor(ui().lblLevel), kPalette[colour]) << level;
    }
}

// Each move shows on its button while held, in its own colour, and its button takes the resting
// colour when done; a drop also disables its button until the figure is fixed.
TEST_F(GamePresenterTest, TheMovesShowOnThePadAndTheDropUntilItsFigureIsFixed) {
    // Gives the buttons a known colour to start from, so that each held colour below is a visible
    // change.
    presenter.padColorDrawn(kRest);
    for (auto [name, index] : std::vector<std::pair<const char*, int>>{
             {"cmdDown", -1}, {"cmdLeftRight", 0}, {"cmdLeftRight", 2}, {"cmdRotate", 0}})
        EXPECT_EQ(padColor(name, index), kRest) << name << index;
    const struct {
        Move move;
        const char* name;
        int index;
        Color held;
    } moves[] = {{Move::Left, "cmdLeftRight", 0, kGreen},
                 {Move::Right, "cmdLeftRight", 2, kGreen},
                 {Move::Rotate, "cmdRotate", 0, kYellow}};
    for (const auto& m : moves) {
        presenter.moveBegan(m.move);
        EXPECT_EQ(padColor(m.name, m.index), m.held) << m.name << m.index;
        // Only the drop locks its button; the other moves have to leave it enabled.
        EXPECT_TRUE(ui().cmdDown->isEnabled());
        presenter.moveDone(m.move, kPalette[3]);
        EXPECT_EQ(padColor(m.name, m.index), kPalette[3]) << m.name << m.index;
    }
    presenter.moveBegan(Move::Drop);
    EXPECT_EQ(padColor("cmdDown"), kBlack);
    EXPECT_FALSE(ui().cmdDown->isEnabled());
    // Shown by hand, because no figure was announced here and figureFixed needs a visible notice
    // to take down.
    ui().lblFirma->show();
    presenter.figureFixed(kPalette[5]);
    EXPECT_EQ(padColor("cmdDown"), kPalette[5]);
    EXPECT_TRUE(ui().cmdDown->isEnabled());
    EXPECT_TRUE(ui().lblFirma->isHidden()) << "the landed figure's notice comes down";
}

TEST_F(GamePresenterTest, TheStartClearsTheLevelTheScoreAndTheSumsAndThePauseHidesThePad) {
    // The dummy text makes a label that no call touches fail its check, where an already empty one
    // would pass unnoticed.
    for (int n = 1; n <= 4; ++n) ui().lblCountLines[n]->setText(QStringLiteral("x"));
    for (QLabel* l : {ui().lblRemain, ui().lblLevel, ui().lblPosition, ui().lblNextPlace,
                      ui().lblScore, ui().lblSumBonus, ui().lblTimeBonus, ui().lblTotalScore})
        l->setText(QStringLiteral("x"));
    // Overtaking the whole table hides this label, so clearing the game has to bring it back for
    // the next one.
    ui().lblNextPlace->hide();
    // Leaves the drop button disabled, as a game ending in mid-drop would; it has to be enabled
    // again by the time gameStarted returns.
    presenter.moveBegan(Move::Drop);
    presenter.gameCleared();
    EXPECT_EQ(ui().lblRemain->text(), QString());
    EXPECT_EQ(ui().lblLevel->text(), text("Level # 0"));
    EXPECT_EQ(foreColor(ui().lblLevel), kPalette[1]);
    EXPECT_EQ(ui().lblPosition->text(), QString());
    EXPECT_EQ(ui().lblNextPlace->text(), QString());
    EXPECT_FALSE(ui().lblNextPlace->isHidden());
    // The reset comes in three calls, checked after each: by now the score and the line counts
    // must be cleared, while the sums and the score's colour are checked only after gameStarted.
    presenter.scoreReset();
    EXPECT_EQ(ui().lblScore->text(), text("---"));
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(ui().lblCountLines[n]->text(), QString()) << n;
    presenter.gameStarted();
    EXPECT_EQ(foreColor(ui().lblScore), kYellow);
    for (QLabel* l : {ui().lblSumBonus, ui().lblTimeBonus, ui().lblTotalScore})
        EXPECT_EQ(l->text(), QString()) << l->objectName().toStdString();
    EXPECT_TRUE(ui().cmdDown->isEnabled());
    presenter.gamePaused(true);
    EXPECT_TRUE(ui().fraControl->isHidden());
    presenter.gamePaused(false);
    EXPECT_FALSE(ui().fraControl->isHidden());
}

}  // namespace
}  // namespace zelmora::testing
