#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace zelmora {

// The gravity timer: 64 ticks a second on average, 15.625 ms apart, without drift. Qt timers work
// in whole milliseconds, so each shot is aimed at the next due moment measured on the monotonic
// clock since the timer was enabled, and a late shot runs every tick that has come due, up to a
// few; a longer stall (a busy machine) is dropped rather than replayed.
class GravityTimer : public QObject {
    Q_OBJECT
  public:
    static constexpr int64_t kPeriodNs = 15'625'000;
    static constexpr int kMaxCatchUp = 4;

    // The clock gives monotonic nanoseconds; the default is the system's steady clock.
    explicit GravityTimer(QObject* parent, std::function<int64_t()> clockNs = {});

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Ticks delivered since the timer was last enabled.
    int64_t ticksDelivered() const { return delivered_; }
    // Emits the ticks that have come due by now; each shot of the timer calls it.
    void runDueTicks();

  signals:
    void tick();

  private:
    void scheduleNext();
    int64_t sinceEnabledNs() const { return clockNs_() - enabledAtNs_; }

    QTimer shot_;
    QElapsedTimer steady_;
    std::function<int64_t()> clockNs_;
    int64_t enabledAtNs_ = 0;
    bool enabled_ = false;
    int64_t delivered_ = 0;
    uint64_t generation_ = 0;  // changes on every enable, so a tick loop notices a restart
};

}  // namespace zelmora
