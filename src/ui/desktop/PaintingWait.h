#pragma once

#include <QObject>

namespace zelmora {

// A wait of the game's end for the records lock (up to seconds when another computer holds it)
// during which the windows keep painting: paint and expose events are handled, the player's
// input waits for later. Timers tick meanwhile as they do under a modal dialog (the gravity
// timer is off by then, so the end of the game is not entered again), and a request to close
// a window is refused until the records are written.
class PaintingWait : public QObject {
  public:
    static void wait(int ms);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zelmora
