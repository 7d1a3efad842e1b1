#pragma once

#include <QString>

class QWidget;

namespace zelmora {

// The window type a tool window (a side window, a dialog, a help page) asks for, as the window
// managers players use draw it. Measured: mutter draws no title bar at all on a toolbar and kwin
// offers no close on one, while both frame a utility window with its caption and exactly the
// boxes its Motif functions allow; openbox draws minimise and maximise on every type but a
// toolbar (or a menu), where it leaves only the close box; weston's X window manager takes a
// utility window's place at its map no more; fluxbox frames a toolbar with its caption alone
// and adds a stick button and a box to a utility window; xfwm4 and icewm draw what the Motif
// hints say, whatever the type.
enum class ToolWindowType { Utility, Toolbar };
ToolWindowType toolWindowTypeUnder(const QString& windowManagerName);

// The name the running X11 window manager gives itself (_NET_WM_NAME of its check window), read
// on Qt's own connection; empty off X11 or with no window manager that names itself.
QString windowManagerName();

// Frames the window as a tool window of the type that suits the running window manager: the
// type goes on each native window Qt creates for it, before that window is mapped, and the
// Motif hints (its caption and the boxes of its flags, no window menu) are written at each
// show, before the map. Other platforms ignore both.
void frameAsToolWindow(QWidget* window);

}  // namespace zelmora
