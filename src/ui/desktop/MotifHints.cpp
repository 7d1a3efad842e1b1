/*
 * Turns Qt window flags into Motif hints, which tell a window manager what functions and
 * decorations a window takes, and writes such hints to a native X11 window as a property.
 */
#include "ui/desktop/MotifHints.h"

#include <xcb/xcb.h>

#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "ui/widgets/XConnection.h"

namespace zelmora {

MotifHints toolWindowMotifHints(Qt::WindowFlags flags) {
    MotifHints hints;
    hints.flags = MotifHints::kFunctions | MotifHints::kDecorations;
    // Moving stays; resizing is left to the size hints, which fix the size, as Qt does.
    hints.functions = MotifHints::kMove | MotifHints::kResize;
    hints.decorations = MotifHints::kBorder | MotifHints::kResizeHandle | MotifHints::kTitle;
    if (flags.testFlag(Qt::WindowMinimizeButtonHint)) {
        hints.functions |= MotifHints::kMinimize;
        hints.decorations |= MotifHints::kMinimizeBox;
    }
    if (flags.testFlag(Qt::WindowMaximizeButtonHint)) {
        hints.functions |= MotifHints::kMaximize;
        hints.decorations |= MotifHints::kMaximizeBox;
    }
    // Motif has no decoration bit for a close box, so close is a function only: with just this
    // flag set, the functions are move, resize and close, and the decorations stay border, resize
    // handle and title.
    if (flags.testFlag(Qt::WindowCloseButtonHint)) hints.functions |= MotifHints::kClose;
    return hints;
}

void setMotifHints(QWidget* window, const MotifHints& hints) {
    xcb_connection_t* connection = qtXcbConnection();
    const QWindow* handle = window->windowHandle();
    // QWindow::winId() would create a missing native window, so without one nothing is written.
    if (connection == nullptr || handle == nullptr || handle->handle() == nullptr) return;
    static constexpr char kName[] = "_MOTIF_WM_HINTS";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof kName - 1, kName),
                              nullptr),
        &std::free);
    if (!atom) return;
    // flags, functions, decorations, input mode, status
    const std::uint32_t values[5] = {hints.flags, hints.functions, hints.decorations, 0, 0};
    // The property belongs to this native window and is replaced whole; a window created anew
    // needs the call again.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(handle->winId()), atom->atom, atom->atom, 32, 5,
                        values);
    // Sends the buffered request now rather than with some later one.
    xcb_flush(connection);
}

}  // namespace zelmora
