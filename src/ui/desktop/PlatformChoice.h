#pragma once

#include <QByteArray>

namespace zelmora {

// What the start reads from its environment to choose Qt's platform.
struct SessionEnvironment {
    QByteArray qtPlatform;      // QT_QPA_PLATFORM: the player's own choice
    QByteArray sessionType;     // XDG_SESSION_TYPE
    QByteArray waylandDisplay;  // WAYLAND_DISPLAY
    QByteArray display;         // DISPLAY

    static SessionEnvironment current();
};

// The platforms for Qt to try in turn, or nothing to leave Qt its own choice. A Wayland client
// cannot place its windows, so on a Wayland session that also offers an X display (XWayland)
// the game asks for X first, and Wayland when no X server answers. The player's own choice holds.
QByteArray platformFor(const SessionEnvironment& session);

// Applies platformFor to this process; must run before the application object is made.
void choosePlatform();

// Asks for Qt's own event loop rather than GLib's, unless the player set QT_NO_GLIB: the game
// runs no GLib code that needs its main loop, and GLib's costs a second round of bookkeeping at
// every wake-up, 64 and more a second. Must run before the application object is made.
void useQtEventLoop();

}  // namespace zelmora
