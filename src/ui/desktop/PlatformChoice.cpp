#include "ui/desktop/PlatformChoice.h"

#include <QtGlobal>

namespace zelmora {

SessionEnvironment SessionEnvironment::current() {
    return SessionEnvironment{
        .qtPlatform = qgetenv("QT_QPA_PLATFORM"),
        .sessionType = qgetenv("XDG_SESSION_TYPE"),
        .waylandDisplay = qgetenv("WAYLAND_DISPLAY"),
        .display = qgetenv("DISPLAY"),
    };
}

QByteArray platformFor(const SessionEnvironment& session) {
    if (!session.qtPlatform.isEmpty()) return {};
    const bool wayland = session.sessionType == "wayland" || !session.waylandDisplay.isEmpty();
    if (!wayland || session.display.isEmpty()) return {};
    // Qt's xcb plugin declines when it cannot connect, and Qt then takes the next in the list.
    return QByteArrayLiteral("xcb;wayland");
}

void choosePlatform() {
    const QByteArray platform = platformFor(SessionEnvironment::current());
    if (!platform.isEmpty()) qputenv("QT_QPA_PLATFORM", platform);
}

void useQtEventLoop() {
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
}

}  // namespace zelmora
