#include "ui/widgets/GravityTimer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <utility>

namespace zelmora {

namespace {

int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

timespec toTimespec(int64_t ns) {
    return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

GravityTimer::GravityTimer(QObject* parent, std::function<int64_t()> clockNs)
    : QObject(parent), clockNs_(std::move(clockNs)) {
    if (!clockNs_) {
        clockNs_ = monotonicNs;
        monotonicClock_ = true;
    }
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ >= 0) {
        wake_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        connect(wake_.get(), &QSocketNotifier::activated, this, &GravityTimer::woken);
        return;
    }
    useShots();
}

GravityTimer::~GravityTimer() {
    wake_.reset();  // before its descriptor goes
    if (fd_ >= 0) ::close(fd_);
}

void GravityTimer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) {
        disarm();
        return;
    }
    ++generation_;
    delivered_ = 0;
    enabledAtNs_ = clockNs_();
    arm(monotonicClock_ ? enabledAtNs_ : monotonicNs());
}

// The first due moment one period after the start, then every period, counted by the kernel.
void GravityTimer::arm(int64_t startNs) {
    if (fd_ >= 0) {
        const itimerspec due{toTimespec(kPeriodNs), toTimespec(startNs + kPeriodNs)};
        if (timerfd_settime(fd_, TFD_TIMER_ABSTIME, &due, nullptr) == 0) return;
        // A kernel timer that cannot be set is given up for the shots of a Qt timer.
        wake_.reset();
        ::close(fd_);
        fd_ = -1;
        useShots();
    }
    scheduleShot();
}

void GravityTimer::useShots() {
    shot_.setSingleShot(true);
    shot_.setTimerType(Qt::PreciseTimer);
    connect(&shot_, &QTimer::timeout, this, &GravityTimer::runDueTicks);
}

// Setting a kernel timer also clears the expirations not read yet.
void GravityTimer::disarm() {
    if (fd_ >= 0) {
        const itimerspec none{};
        timerfd_settime(fd_, 0, &none, nullptr);
        return;
    }
    shot_.stop();
}

void GravityTimer::woken() {
    // Reading takes the count of expirations away; the clock, not the count, says what is due.
    uint64_t expirations = 0;
    while (::read(fd_, &expirations, sizeof expirations) < 0 && errno == EINTR) {
    }
    runDueTicks();
}

void GravityTimer::runDueTicks() {
    if (!enabled_) return;
    const uint64_t generation = generation_;
    // A wake-up in an event loop that a tick runs (a dialog) gives no tick inside the tick: the
    // ticks that came due meanwhile follow when it returns. A timer restarted inside the tick
    // is a new round, which ticks on its own.
    if (tickingGeneration_ == generation) {
        wokenMeanwhile_ = true;
        return;
    }
    const uint64_t outer = std::exchange(tickingGeneration_, generation);
    do {
        wokenMeanwhile_ = false;
        const int64_t due = sinceEnabledNs() / kPeriodNs;
        if (due - delivered_ > kMaxCatchUp) delivered_ = due - kMaxCatchUp;
        // A tick may stop the timer, or stop and restart it (a new game from a dialog inside the
        // tick); either ends this round.
        while (enabled_ && generation == generation_ && delivered_ < due) {
            ++delivered_;
            emit tick();
        }
    } while (wokenMeanwhile_ && enabled_ && generation == generation_);
    tickingGeneration_ = outer;
    if (fd_ < 0 && enabled_ && generation == generation_) scheduleShot();
}

// Without the kernel timer: one shot aimed at the next due moment, rounded up to a millisecond.
void GravityTimer::scheduleShot() {
    const int64_t nextNs = (delivered_ + 1) * kPeriodNs;
    const int64_t waitNs = std::max<int64_t>(0, nextNs - sinceEnabledNs());
    shot_.start(static_cast<int>((waitNs + 999'999) / 1'000'000));
}

}  // namespace zelmora
