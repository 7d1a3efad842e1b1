/*
 * Drives the help tour of a running main window page by page and checks its texts, lit controls,
 * sounds, geometry and ways of ending. Nearly every test goes through tour(), which hooks
 * pageOpened, clicks chkHelp and returns only when the tour is over, so the page checks run in
 * callbacks nested inside that click. Such a callback has to get its page closed, or the tour
 * would wait on it. Sounds are told by the count of starts and the chunk on mixer channel 0, which
 * needs "Music" on and the images loaded in SetUp().
 */
#include <SDL_mixer.h>

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "MainWindowFixture.h"
#include "support/SoundStarts.h"
#include "ui/desktop/MotifHints.h"
#include "ui/flow/HelpTour.h"
#include "ui/widgets/GameTimer.h"
#include "ui/widgets/Twips.h"
#include "ui/windows/HelpWindow.h"

namespace zelmora::testing {
namespace {

// The text of page 0. It is the one page text spelled out here, as the control pages are compared
// with the tags of their controls.
const QString kRecordsText = QString::fromUtf16(
    u"Лучшие игроки. Чтобы эта таблица стала общей для нескольких компьютеров в сети, создайте "
    u"ярлыки, ссылающиеся на один и тот же Zelmora XII.exe. Чтобы очистить таблицу надо удалить "
    u"файл ZelmoraFathers.txt ( он в папке с Zelmora'ом ).");

// Names one entry of the window's control table. An index of -1 marks a control that stands alone;
// the others share their name with an array, such as lblCountLines 1 to 4, and need both parts to
// be found.
struct Stop {
    const char* name;
    int index;
};

// The control pages in the window's order: no timer, no lblTotal, no lblHeightBonus.
constexpr Stop kControlPages[] = {
    {"chkMusic", -1},     {"chkFuture", -1},    {"chkAuto", -1},      {"chkStat", -1},
    {"chkRec", -1},       {"frmMenu", -1},      {"chkPause", -1},     {"chkHelp", -1},
    {"chkDemo", -1},      {"chkExit", -1},      {"fraLines", -1},     {"lblCountLines", 4},
    {"lblCountLines", 3}, {"lblCountLines", 2}, {"lblCountLines", 1}, {"picZelmora", -1},
    {"fraScore", -1},     {"lblScore", -1},     {"fraControl", -1},   {"cmdRotate", 0},
    {"cmdLeftRight", 0},  {"cmdLeftRight", 2},  {"cmdDown", -1},      {"lblTotalScore", -1},
    {"lblTimeBonus", -1}, {"lblPause", -1},     {"shpTwo", -1},       {"lblAutors", -1},
    {"lblNextPlace", -1}, {"lblRemain", -1},    {"lblPosition", -1},  {"lblLevel", -1},
    {"lblSumBonus", -1},  {"lblFirma", -1},
};
// The records page comes first, so the 34 stops make 35 pages and page k lights kControlPages[k -
// 1].
constexpr int kPages = 1 + static_cast<int>(std::size(kControlPages));
// picZelmora has index 15 among the stops, and the records page before them makes that page 16. A
// stop added or removed ahead of it shifts this number.
constexpr int kWellPage = 16;  // picZelmora's

// The close box: the window system asks the window to close, as it does for the player.
void closeBox(HelpWindow& page) {
    // The event goes to the native window because page.close() counts as a close by the program,
    // after which the tour goes on, while this one counts as the player's and ends it.
    // windowHandle() is null until the page has a native window, so use this on an open page.
    QCloseEvent request;
    QCoreApplication::sendEvent(page.windowHandle(), &request);
}
// Goes on to the following page. The click is delivered synchronously, so the page is expected to
// be hidden when this returns; tour() relies on that.
void next(HelpWindow& page) {
    QTest::mouseClick(page.cmdNext(), Qt::LeftButton);
}
void finish(HelpWindow& page) {
    QTest::mouseClick(page.cmdClose(), Qt::LeftButton);
}

// Base is the palette role an item view fills its background with, so this is the colour seen
// behind the rows.
Color listBackColor(QListWidget* list) {
    return fromQColor(list->palette().color(QPalette::Base));
}

// A main window in play beside which the pages open, with the program's own sounds and "Music"
// on, so every sound of the tour can be told by its image.
class HelpTourTest : public MainWindowFixture {
  protected:
    // The order matters. The sound files are copied before Form_Load() so that their images are
    // there afterwards, and the figure's timer is stopped after it because Form_Load() starts that
    // timer.
    void SetUp() override {
        MainWindowFixture::SetUp();
        ASSERT_TRUE(MusikModule::deviceOpen());
        copyGameSounds();
        controller->Form_Load();
        ui().tmrDown->setEnabled(false);  // the figure stays put unless a test lets it fall
        ui().chkMusic->setChecked(true);
        window->move(100, 50);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // A number without an image starts no sound, which would make the counts in the tests come
        // out short. Stopping here names the number that lacks one.
        for (int n = 1; n <= 7; ++n)
            ASSERT_NE(controller->sounds().image(n)->chunk(), nullptr) << n;
    }

    using PageAction = std::function<void(HelpWindow&, int)>;

    // Ticks "Help" and returns when the tour is over, with the number of pages it showed.
    // `shown` acts on page k (0 is the records page) once it is on the screen; `loaded` right
    // after its opening, before it shows. A page that `shown` leaves open is a failure.
    int tour(const PageAction& shown, const PageAction& loaded = {}) {
        int pages = 0;
        // The handler refers to locals of this call, so it has to be disconnected before tour()
        // returns. Left in place, it would also answer the pages of the next tour.
        const auto connection =
            QObject::connect(&controller->helpTour(), &HelpTour::pageOpened, [&](HelpWindow* page) {
                // Pages are numbered from 0 in the order of their opening, so after the last one
                // `pages` holds their count.
                const int k = pages++;
                // Runs inside the signal itself, before the page's event loop turns, so it sees
                // the page exactly as the opening left it.
                if (loaded) loaded(*page, k);
                // A zero timer fires from the event loop that runs while the page is up, so
                // `shown` finds it on the screen. With the page as context the call is dropped if
                // the window is destroyed first. `shown` may be held by reference because tour()
                // is still on the stack, but k has to be copied because this handler's frame is
                // gone by then.
                QTimer::singleShot(0, page, [&shown, page, k] {
                    shown(*page, k);
                    // The callback should have closed the page by now. Closing it here lets the
                    // tour move on, so a mistaken test fails instead of hanging.
                    if (page->isVisible()) {
                        ADD_FAILURE() << "page " << k << " was left open";
                        page->close();
                    }
                });
            });
        // Does not return before the tour has ended; all the callbacks above run during this
        // click.
        ui().chkHelp->click();
        QObject::disconnect(connection);
        return pages;
    }

    // The back colours of all controls but the timers, in the window's order.
    std::vector<Color> backColors() const {
        std::vector<Color> colors;
        for (const ControlTable::Entry& e : window->controls().entries())
            if (e.kind != ControlKind::Timer) colors.push_back(ControlTable::backColor(e));
        return colors;
    }
    // Where a control stands among them.
    int colorIndex(const Stop& stop) const {
        // Counts as backColors() does, with the timers left out, so the result fits that vector.
        // If one of the two skipped something else, every later index would be off.
        int i = 0;
        for (const ControlTable::Entry& e : window->controls().entries()) {
            if (e.kind == ControlKind::Timer) continue;
            if (e.name == QLatin1String(stop.name) && e.index == stop.index) return i;
            ++i;
        }
        return -1;
    }

    QListWidget* lstTable() { return window->sideWindows().lstTable(); }

    // What a finished tour has to leave behind however it ended: the box unticked, so the next
    // click ticks it again, no help window, and the records list black instead of red.
    void expectIdleAfterTheTour() {
        EXPECT_FALSE(ui().chkHelp->isChecked());
        EXPECT_EQ(controller->helpTour().frmHelp(), nullptr);
        EXPECT_EQ(listBackColor(lstTable()), kBlack);
    }
};

TEST_F(HelpTourTest, WalksTheRecordsPageAndEveryControlLitBlueAndGivesEachItsColourBack) {
    // Every control a colour of its own, and two pad buttons held down (green and yellow), so a
    // colour given back to the wrong control, or not at all, shows.
    const QList<ControlTable::Entry>& entries = window->controls().entries();
    // Each step adds 1, 3 and 2 to the three low bytes, so entry 0 gets 0x103050, entry 1 gets
    // 0x123351 and no two controls are alike.
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].kind != ControlKind::Timer)
            ControlTable::setBackColor(entries[i], 0x00103050 + 0x00020301 * static_cast<Color>(i));
    // The buttons are pressed after the painting above, which would otherwise overwrite their
    // green and yellow.
    game().Press_Left_Right(0);
    game().Press_Rotate();
    const std::vector<Color> before = backColors();
    ASSERT_EQ(before[static_cast<size_t>(colorIndex({"cmdLeftRight", 0}))], kGreen);
    ASSERT_EQ(before[static_cast<size_t>(colorIndex({"cmdRotate", 0}))], kYellow);
    // Moves the focus off the well, so the last check of this test proves that the tour put it
    // there.
    ui().chkMusic->setFocus();

    // The draws of the sounds after the control pages, taken in turn: both ends, both sides of
    // the first step, and halves going to the even neighbour both ways.
    struct Draw {
        float v;
        uint8_t n;
    };
    // The numbers fit 1 + 6v rounded to a whole: 0.08 gives 1.48 and so 1, 0.09 gives 1.54 and so
    // 2. Of the halves, 0.25 gives 2.5 and goes down to 2, while 0.75 gives 5.5 and goes up to 6.
    constexpr Draw draws[] = {{0.0f, 1}, {0.08f, 1}, {0.09f, 2}, {0.25f, 2}, {0.4f, 3},
                              {0.5f, 4}, {0.6f, 5},  {0.75f, 6}, {0.99f, 7}};
    random.value = 0.75f;  // the opening sound: 5.5 goes to 6
    uint8_t lastSound = 6;
    const int started = SoundStarts::total();

    QPointer<HelpWindow> first;
    std::vector<QString> texts;
    // Each callback checks the sound left by the page before it and then sets the draw for its own
    // closing, so a wrong sound after page k shows up on page k + 1.
    const int pages = tour([&](HelpWindow& page, int k) {
        SCOPED_TRACE("page " + std::to_string(k));
        if (k == 0) first = &page;
        EXPECT_EQ(&page, first.data()) << "one help window for the whole tour";
        EXPECT_TRUE(page.isVisible());
        EXPECT_TRUE(page.isModal());
        EXPECT_EQ(page.parentWidget(), window);
        EXPECT_TRUE(ui().chkHelp->isChecked());
        texts.push_back(page.txtText()->toPlainText());

        // One sound to open the tour and one after every control page, none after the records.
        EXPECT_EQ(SoundStarts::total(), started + std::max(1, k));
        // Channel 0 keeps the chunk it played last, so comparing pointers tells which sound it
        // was. The count before it is 1 on pages 0 and 1, as only the opening sound has started,
        // and 2 on page 2.
        EXPECT_EQ(Mix_GetChunk(0), controller->sounds().image(lastSound)->chunk());

        // Starting from `before` on every page allows one control to differ and no other, so the
        // control lit on the page before must already have its colour back.
        std::vector<Color> expected = before;
        if (k == 0) {
            EXPECT_EQ(listBackColor(lstTable()), kRed);
            const QImage list = lstTable()->viewport()->grab().toImage();
            // The palette alone would not show that the list was repainted, so a drawn pixel near
            // the corner is checked too.
            EXPECT_EQ(fromQColor(list.pixelColor(list.width() - 2, list.height() - 2)), kRed);
        } else {
            EXPECT_EQ(listBackColor(lstTable()), kBlack);
            expected[static_cast<size_t>(colorIndex(kControlPages[k - 1]))] = kBlue;
            // Page k takes draw k % 9: page 1 begins with 0.08, page 9 comes round to 0.0, and
            // page 34, the last, takes 0.75 and sound 6.
            const Draw& draw = draws[static_cast<size_t>(k) % std::size(draws)];
            // Has to be set before next(), since the sound that follows the page uses this draw.
            random.value = draw.v;
            lastSound = draw.n;
        }
        EXPECT_EQ(backColors(), expected);
        next(page);
    });

    ASSERT_EQ(pages, kPages);
    ASSERT_EQ(texts.size(), static_cast<size_t>(kPages));
    EXPECT_EQ(texts[0], kRecordsText);
    for (int k = 1; k < kPages; ++k) {
        const Stop& stop = kControlPages[k - 1];
        EXPECT_EQ(texts[static_cast<size_t>(k)],
                  window->controls().entry(QLatin1String(stop.name), stop.index)->tag)
            << stop.name << ' ' << stop.index;
    }
    EXPECT_EQ(backColors(), before);
    // The opening sound and one for each of the 34 control pages make 35, the same number as the
    // pages.
    EXPECT_EQ(SoundStarts::total(), started + kPages);
    EXPECT_EQ(Mix_GetChunk(0), controller->sounds().image(lastSound)->chunk());
    // A QPointer turns null when its object is destroyed, so this tells a released window from a
    // hidden one.
    EXPECT_TRUE(first.isNull()) << "the help window is released after the tour";
    expectIdleAfterTheTour();
    EXPECT_EQ(window->focusWidget(), ui().picZelmora);
}

// Lighting the well turns its picture blue and loses what was drawn there, so giving the colour
// back is not enough. The whole picture is compared with the one taken before the tour.
TEST_F(HelpTourTest, DrawsTheWellItsGridAndTheFigureAgainAfterTheWellsPage) {
    position().wellCell(10, 30).wellCell(11, 30).wellCell(4, 12);
    window->Draw_Array_C();
    window->Draw_Grid();
    window->Draw_Figure();
    const QImage drawn = ui().picZelmora->picture();
    tour([&](HelpWindow& page, int k) {
        if (k == kWellPage) {
            const QImage lit = ui().picZelmora->picture();
            EXPECT_EQ(fromQColor(lit.pixelColor(lit.width() / 2, lit.height() / 2)), kBlue);
        }
        // The page after the well's is the first on which the drawing must be whole again, and the
        // tour can end there.
        if (k == kWellPage + 1) {
            EXPECT_TRUE(ui().picZelmora->picture() == drawn)
                << "fixed cells, grid and falling figure as before the well's page";
            finish(page);
            return;
        }
        next(page);
    });
}

TEST_F(HelpTourTest, EndsAfterThePageThePlayerClosesAndNotAfterOneTheProgramCloses) {
    struct Ending {
        const char* what;
        int page;
        std::function<void(HelpWindow&)> act;
        // Pages shown in all, which is also the number of sounds. A tour ended on page 3 has shown
        // pages 0 to 3 and started the opening sound and one for each of pages 1 to 3, so 4 of
        // both.
        int pages;
    };
    const Ending endings[] = {
        {"Закрыть on the records page", 0, finish, 1},
        {"the close box on the records page", 0, closeBox, 1},
        {"Закрыть on a control page", 3, finish, 4},
        {"the close box on a control page", 3, closeBox, 4},
        {"a close by the program", 3, [](HelpWindow& p) { p.close(); }, kPages},
        {"Esc, which is no answer", 3,
         [](HelpWindow& p) {
             // The page has to survive the key, so this case still needs a click on "Далее" to get
             // on, and the tour then runs to its end.
             QTest::keyClick(&p, Qt::Key_Escape);
             EXPECT_TRUE(p.isVisible());
             next(p);
         },
         kPages},
    };
    const std::vector<Color> before = backColors();
    // The cases run one after the other in the same window: each tour starts afresh.
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        const int started = SoundStarts::total();
        const int pages = tour([&](HelpWindow& page, int k) {
            if (k == e.page) {
                // One window serves the whole tour, so going through earlier pages must not have
                // left the flag set.
                EXPECT_FALSE(page.blnClose);
                e.act(page);
                EXPECT_FALSE(page.isVisible());
            } else {
                next(page);
            }
        });
        EXPECT_EQ(pages, e.pages);
        EXPECT_EQ(SoundStarts::total(), started + e.pages) << "sounds";
        EXPECT_EQ(backColors(), before);
        expectIdleAfterTheTour();
    }
}

TEST_F(HelpTourTest, OpensEveryPageBesideTheMainWindowAndWidensItInStepsOf100Twips) {
    // Takes the main window's frame afresh at each call. It is used before and after the widening,
    // so the page must grow to the right with its left edge and bottom unmoved.
    const auto besideTheMainWindow = [this](const QRect& frame) {
        const QRect main = window->frameGeometry();
        EXPECT_EQ(frame.left(), main.left() + main.width() + twipsToPixels(20));
        EXPECT_EQ(frame.bottom(), main.bottom()) << "bottoms level";
    };
    const int pages = tour(
        [&](HelpWindow& page, int k) {
            besideTheMainWindow(page.frameGeometry());
            EXPECT_EQ(page.height(), twipsToPixels(2700));
            // The test ticks the widening itself; no tick comes in between.
            page.tmrResize()->setEnabled(true);
            // After step 35 the width is 3500, not yet over 3570, so the timer runs on. Step 36
            // makes 3600, and the tick's handler has to switch the timer off.
            for (int step = 1; step <= 36; ++step) {
                SCOPED_TRACE("page " + std::to_string(k) + " step " + std::to_string(step));
                // Emitting the signal runs the handler before the next line, and no event loop
                // turns in this loop, so each pass is exactly one step.
                emit page.tmrResize()->tick();
                EXPECT_EQ(page.outerWidth(), 100.0 * step);
                EXPECT_EQ(page.frameGeometry().width(), twipsToPixels(100.0 * step));
                EXPECT_EQ(page.txtText()->width(), page.width());
                EXPECT_EQ(page.tmrResize()->isEnabled(), step < 36) << "stops just over 3570";
            }
            EXPECT_EQ(page.frameGeometry().width(), twipsToPixels(3600));
            besideTheMainWindow(page.frameGeometry());
            EXPECT_EQ(page.txtText()->height(), twipsToPixels(2292));
            if (k == 0) {
                next(page);
            } else {
                // The next tour's pages follow the main window to its new place.
                window->move(window->pos() + QPoint(-40, 30));
                finish(page);
            }
        },
        [&](HelpWindow& page, int) {
            // The opening: the strip stands at its place, 0 twips wide, and the widening runs.
            EXPECT_EQ(page.outerWidth(), 0.0);
            EXPECT_LE(page.width(), 1);
            EXPECT_EQ(page.txtText()->width(), page.width());
            EXPECT_TRUE(page.tmrResize()->isEnabled());
            // Stopped before the page's event loop can deliver a tick, so `shown` starts from
            // width 0 and can count its steps exactly.
            page.tmrResize()->setEnabled(false);
        });
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(tour([](HelpWindow& page, int) { finish(page); }), 1);
}

// The well filled up to the row under the spawn place: the falling figure lands at once when
// dropped and the next one cannot enter.
class HelpTourGameOverTest : public HelpTourTest {
  protected:
    void SetUp() override {
        HelpTourTest::SetUp();
        for (int c = 4; c <= 17; ++c)
            for (int r = 1; r <= 30; ++r) position().wellCell(c, r);
        position().wellCell(5, 0).wellCell(6, 0);
    }
    void playToTheEnd() {
        position().blnDrop(true);
        // SetUp() stopped the figure's timer, so its handler is called by hand. The question about
        // another game marks the end, and the limit of 400 ticks keeps a game that does not end
        // from hanging the test.
        for (int i = 0; i < 400 && againQuestions == 0; ++i) controller->tmrDown_Timer();
    }
};

TEST_F(HelpTourGameOverTest, AGameEndingDuringAPageClosesItAndANewGameGoesOnWithTheTour) {
    for (const bool again : {true, false}) {
        SCOPED_TRACE(again ? "Да" : "Нет");
        playAgain = again;
        const int ends = processEnds;
        // playToTheEnd() stops as soon as this is not 0, so without the reset the second pass
        // would play no tick at all.
        againQuestions = 0;
        // Begins as true, so the check on page 2 also fails when the name is never asked for.
        bool openAtTheName = true;
        QPointer<HelpWindow> help;
        controller->askPlayerName = [&]() -> std::optional<QString> {
            openAtTheName = help && help->isVisible();
            return QStringLiteral("Tester");
        };
        std::vector<QString> texts;
        const int pages = tour([&](HelpWindow& page, int k) {
            help = &page;
            texts.push_back(page.txtText()->toPlainText());
            if (k == 2) {
                playToTheEnd();
                EXPECT_EQ(againQuestions, 1);
                EXPECT_FALSE(openAtTheName) << "the page closes before the name is asked";
                EXPECT_FALSE(page.isVisible());
                EXPECT_FALSE(page.blnClose) << "a close by the program";
            } else if (k == 3) {
                finish(page);
            } else {
                next(page);
            }
        });
        EXPECT_EQ(processEnds, ends + (again ? 0 : 1));
        // With "Да" the tour opens page 3 after the game's end on page 2, 4 pages in all; with
        // "Нет" it stops at the 3 already shown.
        ASSERT_EQ(pages, again ? 4 : 3);
        if (again) {
            // chkAuto is the third stop, so the tour has gone on from its place and not begun
            // again.
            EXPECT_EQ(texts[3], window->controls().entry(QStringLiteral("chkAuto"))->tag);
        }
        expectIdleAfterTheTour();
        if (again) {
            // SetUp() filled this cell, so finding it empty means the well was cleared. It is
            // filled again below because the second pass needs a game that can end at once.
            EXPECT_FALSE(game().Array_C()[10][20]) << "a new game";
            for (int c = 4; c <= 17; ++c)
                for (int r = 1; r <= 30; ++r) position().wellCell(c, r);
            position().wellCell(5, 0).wellCell(6, 0);
        }
    }
}

TEST_F(HelpTourTest, TheFigureFallsAndLandsWhileAPageIsShown) {
    ui().tmrDown->setEnabled(true);
    const int16_t landed = game().intFigures();
    const int16_t row = game().bytY();
    tour([&](HelpWindow& page, int) {
        // The wait turns the event loop inside the modal page, so it passes only if the main
        // window's timer is still served there. The 10000 ms are a limit, not a delay.
        EXPECT_TRUE(QTest::qWaitFor([&] { return game().bytY() > row; }, 10000));
        position().blnDrop(true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return game().intFigures() > landed; }, 10000));
        EXPECT_TRUE(page.isVisible());
        finish(page);
    });
}

TEST_F(HelpTourTest, SoundsByNumberOnlyFromOneToSevenWithMusicOnAndAnImage) {
    QFile empty(folder.filePath(QStringLiteral("sound/drop1.wav")));
    // The file stays in the folder but holds nothing, so sound 6 ends up without an image. It is
    // the one silent number from 1 to 7 while music is on.
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    empty.close();
    // The images were loaded during SetUp(), so the emptied file counts only after another load.
    // The expected chunks are therefore looked up afresh in the loop.
    controller->sounds().load(folder.path().toStdString());
    struct Case {
        int n;
        bool music;
        bool sounds;
    };
    // 0 and 8 lie just outside the range on either side, and 255 is the largest value the uint8_t
    // argument can hold.
    const Case cases[] = {{1, true, true},    {2, true, true},   {3, true, true},
                          {4, true, true},    {5, true, true},   {7, true, true},
                          {6, true, false},   {0, true, false},  {8, true, false},
                          {255, true, false}, {3, false, false}, {7, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("n " + std::to_string(c.n) + (c.music ? " music on" : " music off"));
        ui().chkMusic->setChecked(c.music);
        const int started = SoundStarts::total();
        controller->sounds().Play_Sound_Number(static_cast<uint8_t>(c.n));
        EXPECT_EQ(SoundStarts::total(), started + (c.sounds ? 1 : 0));
        if (c.sounds) {
            EXPECT_EQ(Mix_GetChunk(0), controller->sounds().image(c.n)->chunk());
        }
    }
}

TEST(HelpWindow, HasItsDesignLook) {
    QWidget main;
    HelpWindow help(&main);
    EXPECT_EQ(help.objectName(), QStringLiteral("frmHelp"));
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Справка"));
    const Qt::WindowFlags flags = help.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // A caption and a close box, without the window menu Qt adds to the flags.
    const MotifHints closeBoxOnly{
        MotifHints::kFunctions | MotifHints::kDecorations,
        MotifHints::kMove | MotifHints::kResize | MotifHints::kClose,
        MotifHints::kBorder | MotifHints::kResizeHandle | MotifHints::kTitle};
    EXPECT_EQ(toolWindowMotifHints(flags), closeBoxOnly);
    EXPECT_EQ(help.minimumSize(), help.maximumSize()) << "fixed";
    // The size before a tour has opened a page; an opening then starts from width 0 and widens
    // past this one to 3600 twips.
    EXPECT_EQ(help.size(), QSize(twipsToPixels(3480), twipsToPixels(2700)));
    EXPECT_EQ(fromQColor(help.palette().color(QPalette::Window)), kBlue);
    EXPECT_TRUE(help.autoFillBackground());
    EXPECT_FALSE(help.blnClose);
    EXPECT_TRUE(help.strText.isEmpty());

    QTextEdit* text = help.txtText();
    EXPECT_EQ(text->geometry(), twipsRect(0, 0, 3372, 2292));
    EXPECT_TRUE(text->isReadOnly());
    // Read from the document's default option, which holds for every paragraph, whereas the
    // editor's own alignment() speaks of the current one.
    EXPECT_EQ(text->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(fromQColor(text->palette().color(QPalette::Base)), kBlack);
    EXPECT_EQ(fromQColor(text->palette().color(QPalette::Text)), 0x00FFFFFFu);
    EXPECT_EQ(QFontInfo(text->font()).family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(text->font().pixelSize(), 12);
    EXPECT_TRUE(text->font().bold());

    struct Button {
        QPushButton* button;
        const char* caption;
        QRect place;
    };
    // "Далее" ends at 2040 + 1332 = 3372, level with the right edge of the text. Both buttons
    // start at 2400, below the text's end at 2292.
    for (const Button& b : {Button{help.cmdNext(), "Далее", twipsRect(2040, 2400, 1332, 252)},
                            Button{help.cmdClose(), "Закрыть", twipsRect(120, 2400, 1332, 252)}}) {
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->geometry(), b.place);
        EXPECT_EQ(fromQColor(b.button->palette().color(QPalette::Button)), 0x00808080u);
        EXPECT_EQ(b.button->font(), designFont(FontFace::MsSansSerif, 8.25, {.bold = true}));
    }
    EXPECT_EQ(help.tmrResize()->interval(), 15);
    EXPECT_FALSE(help.tmrResize()->isEnabled()) << "it runs from a page's opening";
}

}  // namespace
}  // namespace zelmora::testing
