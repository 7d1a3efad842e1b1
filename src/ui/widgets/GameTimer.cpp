/*
 * Forwards a QTimer's timeouts as tick().
 */
#include "ui/widgets/GameTimer.h"

namespace zelmora {

GameTimer::GameTimer(int intervalMs, QObject* parent) : QObject(parent) {
    timer_.setInterval(intervalMs);
    connect(&timer_, &QTimer::timeout, this, &GameTimer::tick);
}

void GameTimer::setEnabled(bool enabled) {
    // Calling start() on a running timer would restart its interval, delaying the next tick.
    if (enabled == timer_.isActive()) return;
    if (enabled)
        timer_.start();
    else
        timer_.stop();
}

}  // namespace zelmora
