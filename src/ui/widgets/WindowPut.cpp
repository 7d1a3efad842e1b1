#include "ui/widgets/WindowPut.h"

#include <xcb/xcb.h>

#include <QHash>
#include <QImage>
#include <QRegion>
#include <QSysInfo>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "ui/widgets/XConnection.h"

namespace zelmora {

namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Whether the window takes the image's pixels as they are in memory: a 24-bit TrueColor visual
// with red, green and blue in the bytes 2, 1 and 0 of a 32-bit pixel, sent least significant
// byte first, on a little-endian machine. Asked of the server once per window.
bool takesImagePixels(xcb_connection_t* connection, xcb_window_t window) {
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian) return false;
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
    ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window),
                                        nullptr),
        &std::free);
    ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr),
        &std::free);
    if (!attributes || !geometry || geometry->depth != 24) return false;
    bool pixels32 = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f))
        if (f.data->depth == 24) pixels32 = f.data->bits_per_pixel == 32;
    if (!pixels32) return false;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem > 0; xcb_screen_next(&s))
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem > 0; xcb_depth_next(&d)) {
            if (d.data->depth != 24) continue;
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v))
                if (v.data->visual_id == attributes->visual)
                    return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
                           v.data->blue_mask == 0xFF;
        }
    return false;
}

// Whether the image's pixels lie in memory shared with the X server: Qt then flushes the store
// through X's shared memory, straight from the image to the window, and keeps its copy on the
// server only for scrolling, from parts it sends there first. Without shared memory Qt keeps
// that copy up to date by sending it whatever was painted since its last flush; a rectangle put
// past it would stay marked as unsent, and a scroll onto it would later be overwritten by it.
// Read once per image from the process's memory map.
bool sharedWithServer(const QImage& image) {
    static QHash<const uchar*, bool> known;  // the last windows' images
    const uchar* bits = image.constBits();
    if (const auto found = known.constFind(bits); found != known.cend()) return *found;
    if (known.size() >= 8) known.clear();
    bool shared = false;
    // The map's size reads as 0, so it is read to its end line by line.
    if (std::FILE* maps = std::fopen("/proc/self/maps", "re")) {
        const auto address = static_cast<unsigned long long>(reinterpret_cast<quintptr>(bits));
        char line[512];
        while (std::fgets(line, sizeof line, maps) != nullptr) {
            unsigned long long from = 0, to = 0;
            char permissions[5] = {};
            if (std::sscanf(line, "%llx-%llx %4s", &from, &to, permissions) == 3 &&
                address >= from && address < to) {
                shared = permissions[3] == 's';
                break;
            }
        }
        std::fclose(maps);
    }
    known.insert(bits, shared);
    return shared;
}

struct Windows {
    xcb_connection_t* connection = nullptr;
    xcb_gcontext_t gc = 0;          // a plain one: PutImage uses none of its settings
    QHash<xcb_window_t, bool> fit;  // of the last windows flushed; a dialog is a new one a game
};
Windows& windows() {
    static Windows w;
    return w;
}

// The rows a request carries are packed in here; a taller rectangle goes in several requests,
// so the buffer stays at this size whatever is put.
constexpr size_t kChunkBytes = size_t{64} * 1024;

}  // namespace

bool putsOnWindow(QWindow& window, const QImage& image) {
    xcb_connection_t* connection = qtXcbConnection();
    if (connection == nullptr || xcb_connection_has_error(connection) != 0) return false;
    const bool rows32 = image.format() == QImage::Format_RGB32 ||
                        image.format() == QImage::Format_ARGB32_Premultiplied;
    if (!rows32 || image.devicePixelRatio() != 1.0 || window.devicePixelRatio() != 1.0 ||
        image.size() != window.size() || !sharedWithServer(image))
        return false;
    Windows& known = windows();
    if (known.connection != connection) known = Windows{connection, 0, {}};
    const auto id = static_cast<xcb_window_t>(window.winId());
    auto fit = known.fit.constFind(id);
    if (fit == known.fit.cend()) {
        if (known.fit.size() >= 8) known.fit.clear();
        fit = known.fit.insert(id, takesImagePixels(connection, id));
    }
    return *fit;
}

bool putOnWindow(QWindow& window, const QImage& image, const QRegion& region) {
    if (!putsOnWindow(window, image)) return false;
    Windows& known = windows();
    xcb_connection_t* connection = known.connection;
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (known.gc == 0) {
        known.gc = xcb_generate_id(connection);
        xcb_create_gc(connection, known.gc, id, 0, nullptr);
    }

    static std::vector<uint8_t> chunk(kChunkBytes);
    const size_t requestBytes = static_cast<size_t>(xcb_get_maximum_request_length(connection)) * 4;
    const size_t room = std::min(kChunkBytes, requestBytes - sizeof(xcb_put_image_request_t));
    if (static_cast<size_t>(image.width()) * 4 > room) return false;
    const QRect bounds = image.rect();
    for (const QRect& whole : region) {
        const QRect rect = whole & bounds;
        if (rect.isEmpty()) continue;
        const size_t rowBytes = static_cast<size_t>(rect.width()) * 4;
        const int rowsPerPut = static_cast<int>(room / rowBytes);
        for (int top = rect.top(); top <= rect.bottom(); top += rowsPerPut) {
            const int rows = std::min(rowsPerPut, rect.bottom() + 1 - top);
            for (int y = 0; y < rows; ++y)
                std::memcpy(chunk.data() + rowBytes * y,
                            image.constScanLine(top + y) + static_cast<size_t>(rect.left()) * 4,
                            rowBytes);
            xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, id, known.gc,
                          static_cast<uint16_t>(rect.width()), static_cast<uint16_t>(rows),
                          static_cast<int16_t>(rect.left()), static_cast<int16_t>(top), 0, 24,
                          static_cast<uint32_t>(rowBytes * rows), chunk.data());
        }
    }
    xcb_flush(connection);
    return true;
}

}  // namespace zelmora
