#include "ui/desktop/PaintingWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>

#include "ui/widgets/DirectRepaint.h"

namespace zelmora {

void PaintingWait::wait(int ms) {
    const QDeadlineTimer deadline(ms);
    {
        PaintingWait refuseClose;
        QCoreApplication::instance()->installEventFilter(&refuseClose);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QCoreApplication::instance()->removeEventFilter(&refuseClose);
    }
    // The loop does not wait here, so what was drawn straight to the screen goes out now.
    DirectRepaint::flush();
    const qint64 left = deadline.remainingTime();
    if (left > 0) QThread::msleep(static_cast<unsigned long>(left));
}

bool PaintingWait::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace zelmora
