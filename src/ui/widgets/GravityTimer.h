#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>

namespace zelmora {

// The gravity timer: 64 ticks a second on average, 15.625 ms apart, without drift. The ticks are
// counted on the monotonic clock from the moment the timer was enabled; a late wake-up runs every
// tick that has come due, up to a few, and a longer stall (a busy machine) is dropped rather than
// replayed. The wake-ups come from a kernel timer armed once, at the enable, on the absolute due
// moments and repeating by itself in nanoseconds (timerfd), so nothing is armed again per tick.
// Where there is no such timer, single shots of a Qt timer aim at each next due moment in whole
// milliseconds instead.
class GravityTimer : public QObject {
    Q_OBJECT
  public:
    static constexpr int64_t kPeriodNs = 15'625'000;
    static constexpr int kMaxCatchUp = 4;

    // The clock gives monotonic nanoseconds; the default is the system's monotonic clock, the
    // one the kernel timer counts on.
    explicit GravityTimer(QObject* parent, std::function<int64_t()> clockNs = {});
    ~GravityTimer() override;

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Ticks delivered since the timer was last enabled.
    int64_t ticksDelivered() const { return delivered_; }
    // Emits the ticks that have come due by now; each wake-up of the timer calls it.
    void runDueTicks();

  signals:
    void tick();

  private:
    void arm(int64_t startNs);
    void disarm();
    void woken();
    void useShots();
    void scheduleShot();
    int64_t sinceEnabledNs() const { return clockNs_() - enabledAtNs_; }

    std::function<int64_t()> clockNs_;
    bool monotonicClock_ = false;  // clockNs_ is the kernel timer's own clock
    int fd_ = -1;                  // the kernel timer, -1 without one
    std::unique_ptr<QSocketNotifier> wake_;
    QTimer shot_;  // only without the kernel timer
    int64_t enabledAtNs_ = 0;
    bool enabled_ = false;
    int64_t delivered_ = 0;
    uint64_t generation_ = 0;         // changes on every enable, so a tick loop notices a restart
    uint64_t tickingGeneration_ = 0;  // the round whose ticks run now, 0 between ticks
    bool wokenMeanwhile_ = false;
};

}  // namespace zelmora
