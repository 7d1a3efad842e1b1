/*
 * Keeps the X connection beside the application pointer it was read from, and looks it up again
 * when that pointer changes.
 */
#include "ui/widgets/XConnection.h"

#include <QGuiApplication>

namespace zelmora {

xcb_connection_t* qtXcbConnection() {
    static const QGuiApplication* seen = nullptr;
    static xcb_connection_t* connection = nullptr;
    if (qGuiApp != seen) {
        seen = qGuiApp;
        auto* x11 = seen != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")
                        ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                        : nullptr;
        // With no application x11 is null, which also clears the previous application's
        // connection.
        connection = x11 != nullptr ? x11->connection() : nullptr;
    }
    return connection;
}

}  // namespace zelmora
