#pragma once

#include <QObject>
#include <QTimer>

namespace zelmora {

// A timer control of a window: an interval in milliseconds and an enabled switch; while enabled it
// emits tick() once per interval. A new interval counts from the moment it is set. An interval of
// 0 does not stop the timer: it ticks as soon as the event loop has nothing else to do.
class GameTimer : public QObject {
    Q_OBJECT
  public:
    GameTimer(int intervalMs, QObject* parent);

    void setEnabled(bool enabled);
    bool isEnabled() const { return timer_.isActive(); }
    void setInterval(int ms) { timer_.setInterval(ms); }
    int interval() const { return timer_.interval(); }

  signals:
    void tick();

  private:
    QTimer timer_;
};

}  // namespace zelmora
