#include "ui/widgets/GravityTimer.h"

#include <algorithm>

namespace zelmora {

GravityTimer::GravityTimer(QObject* parent, std::function<int64_t()> clockNs)
    : QObject(parent), clockNs_(std::move(clockNs)) {
    if (!clockNs_) {
        steady_.start();
        clockNs_ = [this] { return steady_.nsecsElapsed(); };
    }
    shot_.setSingleShot(true);
    shot_.setTimerType(Qt::PreciseTimer);
    connect(&shot_, &QTimer::timeout, this, &GravityTimer::runDueTicks);
}

void GravityTimer::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) {
        shot_.stop();
        return;
    }
    ++generation_;
    delivered_ = 0;
    enabledAtNs_ = clockNs_();
    scheduleNext();
}

void GravityTimer::runDueTicks() {
    if (!enabled_) return;
    const uint64_t generation = generation_;
    const int64_t due = sinceEnabledNs() / kPeriodNs;
    if (due - delivered_ > kMaxCatchUp) delivered_ = due - kMaxCatchUp;
    // A tick may stop the timer, or stop and restart it (a new game from a dialog inside the
    // tick); either ends this round.
    while (enabled_ && generation == generation_ && delivered_ < due) {
        ++delivered_;
        emit tick();
    }
    if (enabled_ && generation == generation_) scheduleNext();
}

void GravityTimer::scheduleNext() {
    const int64_t nextNs = (delivered_ + 1) * kPeriodNs;
    const int64_t waitNs = std::max<int64_t>(0, nextNs - sinceEnabledNs());
    shot_.start(static_cast<int>((waitNs + 999'999) / 1'000'000));
}

}  // namespace zelmora
