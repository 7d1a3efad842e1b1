#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "ui/widgets/GravityTimer.h"

namespace zelmora::testing {
namespace {

// The gravity timer against a clock the test moves by hand.
class GravityTimerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QObject::connect(&timer, &GravityTimer::tick, [this] {
            ++ticks;
            if (onTick) onTick();
        });
        timer.setEnabled(true);
    }
    void at(double ms) {
        now = static_cast<int64_t>(ms * 1'000'000);
        timer.runDueTicks();
    }

    int64_t now = 5'000'000'000;  // the clock does not start at zero
    GravityTimer timer{nullptr, [this] { return now; }};
    int ticks = 0;
    std::function<void()> onTick;
};

struct Step {
    double ms;  // since the timer was enabled
    int ticks;  // delivered in all by then
};

TEST_F(GravityTimerTest, TicksComeSixtyFourTimesASecondCountedFromTheStart) {
    const int64_t start = now;
    const std::vector<Step> steps = {
        {15.0, 0}, {15.625, 1}, {31.0, 1}, {31.25, 2}, {46.9, 3}, {1000.0, 64}, {60'000.0, 3840},
    };
    for (const Step& s : steps) {
        // Shots every few milliseconds in between, as the timer fires them.
        for (double t = (now - start) / 1e6; t < s.ms; t += 4) at(start / 1e6 + t);
        at(start / 1e6 + s.ms);
        EXPECT_EQ(ticks, s.ticks) << "at " << s.ms << " ms";
    }
}

TEST_F(GravityTimerTest, ALongStallIsNotReplayed) {
    at(5000 + 1000);  // one second without a shot
    EXPECT_EQ(ticks, GravityTimer::kMaxCatchUp);
    at(5000 + 1000 + 15.625);
    EXPECT_EQ(ticks, GravityTimer::kMaxCatchUp + 1);
}

TEST_F(GravityTimerTest, ATickThatStopsOrRestartsTheTimerEndsTheRound) {
    onTick = [this] { timer.setEnabled(false); };
    at(5000 + 62.5);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer.isEnabled());

    onTick = [this] {
        timer.setEnabled(false);
        timer.setEnabled(true);  // a new game started from inside the tick
    };
    ticks = 0;
    timer.setEnabled(true);
    at(5000 + 62.5 + 62.5);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(timer.isEnabled());
    EXPECT_EQ(timer.ticksDelivered(), 0) << "counting starts again from the restart";
}

// On the real clock and event loop: a tick that waits in an event loop of its own (a dialog) gets
// no tick inside it, and the timer goes on ticking once it returns.
TEST(GravityTimerLoopTest, NoTickComesInsideATickThatRunsAnEventLoop) {
    GravityTimer timer(nullptr);
    int depth = 0;
    int nested = 0;
    int ticks = 0;
    QObject::connect(&timer, &GravityTimer::tick, [&] {
        ++ticks;
        nested += depth;
        if (ticks != 1) return;
        ++depth;
        QEventLoop loop;
        QTimer::singleShot(80, &loop, &QEventLoop::quit);  // five periods
        loop.exec();
        --depth;
    });
    timer.setEnabled(true);
    QElapsedTimer waited;
    waited.start();
    while (ticks < 10 && waited.elapsed() < 5000)
        QEventLoop().processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(nested, 0);
    EXPECT_GE(ticks, 10) << "the ticks go on after the round that came due in the loop";
}

}  // namespace
}  // namespace zelmora::testing
