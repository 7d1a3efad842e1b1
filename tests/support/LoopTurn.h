#pragma once

#include <QEventLoop>
#include <QTimer>

namespace zelmora::testing {

// Turns of the event loop as the running program makes them: what is due is handled, and each
// time the loop would then wait, Qt says so to whoever puts drawings on the screen then.
inline void turnEventLoop(int turns = 2) {
    for (int i = 0; i < turns; ++i) {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

}  // namespace zelmora::testing
