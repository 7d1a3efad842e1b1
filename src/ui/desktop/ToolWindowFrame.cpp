#include "ui/desktop/ToolWindowFrame.h"

#include <xcb/xcb.h>

#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <memory>

#include "ui/desktop/MotifHints.h"
#include "ui/desktop/NativeWindowWatcher.h"
#include "ui/widgets/XConnection.h"

namespace zelmora {

ToolWindowType toolWindowTypeUnder(const QString& windowManagerName) {
    for (const char* toolbars : {"Openbox", "Weston WM", "Fluxbox"})
        if (windowManagerName == QLatin1String(toolbars)) return ToolWindowType::Toolbar;
    return ToolWindowType::Utility;
}

namespace {

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name, std::uint16_t length) {
    const Owned<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, length, name), nullptr),
        &std::free);
    return atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The first window named by the property, or none.
xcb_window_t windowIn(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1),
            nullptr),
        &std::free);
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

}  // namespace

QString windowManagerName() {
    xcb_connection_t* connection = qtXcbConnection();
    if (connection == nullptr) return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) return {};
    static constexpr char kCheck[] = "_NET_SUPPORTING_WM_CHECK";
    static constexpr char kName[] = "_NET_WM_NAME";
    const xcb_atom_t check = atomNamed(connection, kCheck, sizeof kCheck - 1);
    const xcb_atom_t name = atomNamed(connection, kName, sizeof kName - 1);
    if (check == XCB_ATOM_NONE || name == XCB_ATOM_NONE) return {};
    // A check window left behind by a window manager that has gone names no window of its own.
    const xcb_window_t wm = windowIn(connection, screen->root, check);
    if (wm == XCB_WINDOW_NONE || windowIn(connection, wm, check) != wm) return {};
    const Owned<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, wm, name, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr),
        &std::free);
    if (!reply || reply->format != 8) return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

namespace {

// Qt marks a tool window as a utility window; under a window manager that wants a toolbar the
// toolbar type goes before it.
void markType(QWidget* window) {
    const bool toolbar = toolWindowTypeUnder(windowManagerName()) == ToolWindowType::Toolbar;
    // The attribute acts only when it changes, and a native window created anew has lost it.
    window->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, !toolbar);
    window->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, toolbar);
}

// Marks the window each time its native window is created, before it is mapped, and hints its
// title bar at each show, before the map that the show then asks for. The native window is left
// to be created when the window is first shown: created earlier, it would take the place given
// before its show for the client area's rather than the frame's.
class ToolWindowMarker : public NativeWindowWatcher {
  public:
    using NativeWindowWatcher::NativeWindowWatcher;

  private:
    void nativeWindowCreated() override { markType(window()); }
    void widgetShown() override {
        setMotifHints(window(), toolWindowMotifHints(window()->windowFlags()));
    }
};

}  // namespace

void frameAsToolWindow(QWidget* window) {
    new ToolWindowMarker(window);
}

}  // namespace zelmora
