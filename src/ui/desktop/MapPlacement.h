#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace zelmora {

// Most X11 window managers carry out a program's moves of its windows. Weston's XWayland window
// manager does not: it answers a configure request by putting the window where it chooses (one
// it has not framed yet in the corner of the screen, one it has framed back inside its frame),
// takes a window's place only from where the window stands at its map, and then only if the
// window is not transient for a mapped window, and tells a window nothing of where its frame is.

// Whether the window manager carries out a program's move of a window: asked once, of a window
// that is never mapped, on a connection of its own to the display in DISPLAY. True off X11, and
// where no answer comes.
bool windowManagerMovesWindows();

// Lets the window stand where the program puts it also where the window manager does not carry
// out moves. There, every native window Qt creates for it keeps the window manager out of the
// raise that Qt sends just before a tool window's map (the window manager would answer it by
// moving the window away), and is mapped transient for the program rather than for the parent
// window. Elsewhere nothing changes.
void placeAtMaps(QWidget* window);

// The window's frame on the screen. Where the window manager does not carry out moves it says
// nothing of its frames, and Qt sees a frame that was never reported as none: there the frame is
// read from the server, as the window manager's frame window less the margin it leaves around
// the window's place on every side (weston's shadow). A window that does not stand where it was
// put, or has no frame window, gets Qt's frame.
QRect outerFrame(const QWidget* window);

// Puts the window's frame at `place`. Where the window manager does not carry out moves, it puts a
// window's frame where the window stands when it is mapped; there the window itself is put at
// `place`, whatever frame Qt may have heard of.
void moveFrameTo(QWidget* window, QPoint place);

// Lets go of the native window of a hidden window, so that its next show creates one anew where
// the window was put before that show and maps it there: where the window manager does not
// carry out moves, the one way to give a window its place.
void mapAnewAtNextShow(QWidget* window);

}  // namespace zelmora
