#include "ui/desktop/MapPlacement.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QMargins>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "ui/desktop/NativeWindowWatcher.h"
#include "ui/widgets/XConnection.h"

namespace zelmora {

namespace {

// The probe stands off every screen and asks to go a little further off: no window manager that
// carries out moves has a reason to put it anywhere else.
constexpr std::int16_t kProbeX = -4000, kProbeY = -4000, kAskedX = -3990, kAskedY = -3980;
// Window managers answer a configure request at once; this only ends the wait on one that never
// answers, which is then taken to carry moves out.
constexpr std::chrono::milliseconds kAnswerWait{3000};

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;
using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

// The first configure notification for `window`, or none once the wait is over.
Event configureNotification(xcb_connection_t* connection, xcb_window_t window) {
    const auto end = std::chrono::steady_clock::now() + kAnswerWait;
    for (;;) {
        Event event(xcb_poll_for_event(connection), &std::free);
        if (event) {
            if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY &&
                reinterpret_cast<xcb_configure_notify_event_t*>(event.get())->window == window)
                return event;
            continue;
        }
        if (xcb_connection_has_error(connection) != 0) return {nullptr, &std::free};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return {nullptr, &std::free};
        pollfd readable{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&readable, 1, static_cast<int>(left.count()));
    }
}

// A window that is never mapped asks to be moved: the window manager redirects the request and
// either carries it out or puts the window elsewhere; with no window manager the server moves
// it. Either way the window is told where it now stands. (Not an input-only window: the server
// refuses weston's answer for one, which names a border width.)
bool probeMoves() {
    int screenNumber = 0;
    const Connection connection(xcb_connect(nullptr, &screenNumber), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()) != 0) return true;
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int i = 0; i < screenNumber && screen.rem > 0; ++i) xcb_screen_next(&screen);
    if (screen.rem == 0) return true;

    const xcb_window_t probe = xcb_generate_id(connection.get());
    const std::uint32_t events[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(connection.get(), 0, probe, screen.data->root, kProbeX, kProbeY, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      events);
    const std::uint32_t asked[] = {static_cast<std::uint32_t>(std::int32_t{kAskedX}),
                                   static_cast<std::uint32_t>(std::int32_t{kAskedY})};
    xcb_configure_window(connection.get(), probe, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, asked);
    xcb_flush(connection.get());
    const Event answer = configureNotification(connection.get(), probe);
    xcb_destroy_window(connection.get(), probe);
    xcb_flush(connection.get());
    if (!answer) return true;
    const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(answer.get());
    return configure->x == kAskedX && configure->y == kAskedY;
}

}  // namespace

bool windowManagerMovesWindows() {
    static const bool moves =
        QGuiApplication::platformName() != QLatin1String("xcb") || probeMoves();
    return moves;
}

namespace {

// The offscreen platform answers as an X11 application too.
// Qt creates a tool window's native window, raises it, sends the widget's show event, sets the
// native window's geometry, sends the native window's show event, then writes the window's
// properties and maps it, all on its own connection. From the creation to the native window's
// show event the window passes the window manager by, and hears nothing of its own configuration:
// a configure notification would be read only later, when Qt asks the server where the window
// stands, and the window may by then stand in a frame that the window manager has not put in its
// place yet. At that show event the window is also left transient for no window of its own, and
// Qt names the program's leader window instead.
class MapPlacer : public NativeWindowWatcher {
  public:
    using NativeWindowWatcher::NativeWindowWatcher;

  private:
    void nativeWindowCreated() override {
        xcb_connection_t* connection = qtXcbConnection();
        if (connection == nullptr || windowManagerMovesWindows()) return;
        const auto window = static_cast<xcb_window_t>(nativeWindow()->winId());
        if (window == held_) return;
        const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
            xcb_get_window_attributes_reply(connection,
                                            xcb_get_window_attributes(connection, window), nullptr),
            &std::free);
        if (!attributes) return;
        held_ = window;
        events_ = attributes->your_event_mask;
        const std::uint32_t values[] = {1,
                                        events_ & ~std::uint32_t{XCB_EVENT_MASK_STRUCTURE_NOTIFY}};
        xcb_change_window_attributes(connection, window,
                                     XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    }

    void nativeWindowShown() override {
        xcb_connection_t* connection = qtXcbConnection();
        if (connection == nullptr || nativeWindow() == nullptr || windowManagerMovesWindows())
            return;
        if (nativeWindow()->handle() != nullptr &&
            static_cast<xcb_window_t>(nativeWindow()->winId()) == held_) {
            const std::uint32_t values[] = {0, events_};
            xcb_change_window_attributes(connection, held_,
                                         XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
            held_ = XCB_WINDOW_NONE;
        }
        nativeWindow()->setTransientParent(nullptr);
    }

    xcb_window_t held_ = XCB_WINDOW_NONE;  // the native window kept from the window manager
    std::uint32_t events_ = 0;             // the events Qt chose for it
};

}  // namespace

void placeAtMaps(QWidget* window) {
    new MapPlacer(window);
}

namespace {

// The window manager's frame window around the window (the client's ancestor that is a child of
// the root) and the window's client area, both on the screen in the server's pixels; none where
// the window has no frame window or the server does not answer.
struct ServerFrame {
    QRect framed;
    QPoint client;
};
std::optional<ServerFrame> serverFrame(const QWidget* window) {
    xcb_connection_t* connection = qtXcbConnection();
    if (connection == nullptr || !window->isVisible() || window->windowHandle() == nullptr ||
        window->windowHandle()->handle() == nullptr)
        return std::nullopt;
    const auto client = static_cast<xcb_window_t>(window->windowHandle()->winId());
    using Tree = std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)>;
    xcb_window_t framing = client;
    xcb_window_t root = XCB_WINDOW_NONE;
    for (;;) {
        const Tree tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, framing), nullptr),
            &std::free);
        if (!tree) return std::nullopt;
        root = tree->root;
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE) break;
        framing = tree->parent;
    }
    if (framing == client) return std::nullopt;
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> outer(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, framing), nullptr),
        &std::free);
    const std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> inner(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, client, root, 0, 0), nullptr),
        &std::free);
    if (!outer || !inner) return std::nullopt;
    return ServerFrame{QRect(outer->x, outer->y, outer->width + 2 * outer->border_width,
                             outer->height + 2 * outer->border_width),
                       QPoint(inner->dst_x, inner->dst_y)};
}

// kwin on a scaled Wayland output, with X programs scaling themselves, draws frames at the
// output's scale but reports their extents unscaled: its frame window is then the client area
// with the reported extents a whole number of times (2 or more) around it. There the frame
// window is the frame.
std::optional<QRect> scaledExtentsFrame(const QWidget* window, const QRect& frame) {
    const QMargins reported(
        window->geometry().left() - frame.left(), window->geometry().top() - frame.top(),
        frame.right() - window->geometry().right(), frame.bottom() - window->geometry().bottom());
    if (reported.top() <= 0) return std::nullopt;
    const std::optional<ServerFrame> server = serverFrame(window);
    if (!server) return std::nullopt;
    const qreal ratio = window->devicePixelRatioF();
    const QPoint client = server->client;
    const QMargins actual(
        client.x() - server->framed.left(), client.y() - server->framed.top(),
        server->framed.right() + 1 - client.x() - qRound(window->width() * ratio),
        server->framed.bottom() + 1 - client.y() - qRound(window->height() * ratio));
    // The reported extents in the server's pixels, as Qt heard them.
    const int top = qRound(reported.top() * ratio);
    if (2 * actual.top() < 3 * top) return std::nullopt;
    const int times = qRound(static_cast<qreal>(actual.top()) / top);
    const auto matches = [&](int reportedSide, int actualSide) {
        return std::abs(qRound(reportedSide * ratio) * times - actualSide) <= times;
    };
    if (!matches(reported.top(), actual.top()) || !matches(reported.left(), actual.left()) ||
        !matches(reported.right(), actual.right()) || !matches(reported.bottom(), actual.bottom()))
        return std::nullopt;
    const QRect& f = server->framed;
    return QRect(QPoint(qRound(f.left() / ratio), qRound(f.top() / ratio)),
                 QSize(qRound(f.width() / ratio), qRound(f.height() / ratio)));
}

// A frame window around the window of which Qt has heard no extents yet (they can come after
// the window manager framed it): there the frame window is the frame.
std::optional<QRect> unreportedFrame(const QWidget* window, const QRect& frame) {
    if (frame != window->geometry()) return std::nullopt;
    const std::optional<ServerFrame> server = serverFrame(window);
    if (!server) return std::nullopt;
    const qreal ratio = window->devicePixelRatioF();
    const QRect area(server->client,
                     QSize(qRound(window->width() * ratio), qRound(window->height() * ratio)));
    const QRect& f = server->framed;
    if (!f.contains(area) || f.size() == area.size()) return std::nullopt;
    return QRect(QPoint(qRound(f.left() / ratio), qRound(f.top() / ratio)),
                 QSize(qRound(f.width() / ratio), qRound(f.height() / ratio)));
}

}  // namespace

QRect outerFrame(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    if (windowManagerMovesWindows()) {
        if (const auto scaled = scaledExtentsFrame(window, frame)) return *scaled;
        return unreportedFrame(window, frame).value_or(frame);
    }
    const std::optional<ServerFrame> server = serverFrame(window);
    if (!server) return frame;
    const QRect& framed = server->framed;
    const QRect area(server->client, window->size());
    const QPoint place = frame.topLeft();
    const QPoint margin = place - framed.topLeft();
    if (margin.x() < 0 || margin.y() < 0 || area.left() < place.x() || area.top() < place.y() ||
        !framed.contains(area))
        return frame;
    return QRect(place, QPoint(framed.right() - margin.x(), framed.bottom() - margin.y()));
}

void moveFrameTo(QWidget* window, QPoint place) {
    if (windowManagerMovesWindows())
        window->move(place);
    else
        window->setGeometry(QRect(place, window->size()));
}

void mapAnewAtNextShow(QWidget* window) {
    if (!window->isVisible() && window->windowHandle() != nullptr)
        window->windowHandle()->destroy();
}

}  // namespace zelmora
