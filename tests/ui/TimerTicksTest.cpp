#include <functional>
#include <utility>

#include "MainWindowFixture.h"

namespace zelmora::testing {
namespace {

// How far each timer's handler has got: the level caption's flashes, the lines bonus's flashes,
// the menu sweep's step, the demo's delay until its next step and the gravity's tick count.
struct Progress {
    int levelFlashes;
    int linesFlashes;
    int menuStep;
    int demoDelay;
    int gravityTicks;
};

constexpr std::pair<const char*, int Progress::*> kFields[] = {
    {"the level flashes", &Progress::levelFlashes}, {"the lines flashes", &Progress::linesFlashes},
    {"the menu sweep", &Progress::menuStep},        {"the demo's delay", &Progress::demoDelay},
    {"the gravity ticks", &Progress::gravityTicks},
};

// The window's timers stopped, so only the ticks a test delivers count.
class TimerTicksTest : public MainWindowFixture {
  protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        controller->Form_Load();
        for (Timer t :
             {Timer::Down, Timer::Level, Timer::MigCountLines, Timer::MigMenuControls, Timer::Demo})
            window->setTimer(t, false);
        position().intLastLines(2);  // a lines bonus to flash
        position().intLevelFlash(0).intFlash(0).intTicks(0);
    }
    Progress progress() {
        return {game().intLevelFlash(), game().intFlash(),
                controller->standingPresenter().intMigStep(), ui().tmrDemo->interval(),
                game().intTicks()};
    }
};

TEST_F(TimerTicksTest, EachTimerTicksIntoItsOwnHandlerAndNoOther) {
    const struct {
        const char* timer;
        std::function<void()> tick;
        int Progress::*moved;
        int after;
    } cases[] = {
        {"tmrLevel", [&] { emit ui().tmrLevel->tick(); }, &Progress::levelFlashes, 1},
        {"tmrMigCountLines", [&] { emit ui().tmrMigCountLines->tick(); }, &Progress::linesFlashes,
         1},
        {"tmrMigMenuControls", [&] { emit ui().tmrMigMenuControls->tick(); }, &Progress::menuStep,
         1},
        {"tmrDemo", [&] { emit ui().tmrDemo->tick(); }, &Progress::demoDelay, 375},  // 0.5 of 750
        {"tmrDown", [&] { emit ui().tmrDown->tick(); }, &Progress::gravityTicks, 1},
    };
    ASSERT_EQ(progress().menuStep, 0);
    ASSERT_EQ(progress().demoDelay, 500);
    for (const auto& c : cases) {
        Progress expected = progress();
        expected.*c.moved = c.after;
        c.tick();
        const Progress now = progress();
        for (const auto& [name, field] : kFields)
            EXPECT_EQ(now.*field, expected.*field) << c.timer << "'s tick and " << name;
    }
}

}  // namespace
}  // namespace zelmora::testing
