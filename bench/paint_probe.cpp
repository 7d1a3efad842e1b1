// Waits until an X window shows a colour: reads the window's pixels about every millisecond and
// prints the wall-clock time, in microseconds since the epoch, of the first read that holds a
// pixel of that colour. The start-up measurement uses it to see the first painted well.
//
// usage: paint_probe WINDOW_ID RRGGBB TIMEOUT_MS
// exit status: 0 seen, 1 timed out or the window is gone, 2 bad arguments or no X server
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

int64_t wallMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Bits per pixel of the server's images of a depth.
int bitsPerPixel(const xcb_setup_t* setup, uint8_t depth) {
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == depth) return it.data->bits_per_pixel;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: paint_probe WINDOW_ID RRGGBB TIMEOUT_MS\n");
        return 2;
    }
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    const auto rgb = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 16));
    const auto timeout = std::chrono::milliseconds(std::atol(argv[3]));

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "paint_probe: no X server\n");
        return 2;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 1;
    while (std::chrono::steady_clock::now() < deadline) {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &std::free);
        if (!geometry) break;  // the window is gone
        const int bpp = bitsPerPixel(xcb_get_setup(c), geometry->depth);
        if (bpp != 32) {
            std::fprintf(stderr, "paint_probe: %d bits per pixel not supported\n", bpp);
            status = 2;
            break;
        }
        std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
            xcb_get_image_reply(c,
                                xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                              geometry->width, geometry->height, ~0u),
                                nullptr),
            &std::free);
        const int64_t seenAt = wallMicros();
        if (image) {
            // Depth 24 in 32 bits: the low three bytes are blue, green, red.
            const auto* pixels = reinterpret_cast<const uint32_t*>(xcb_get_image_data(image.get()));
            const int count = xcb_get_image_data_length(image.get()) / 4;
            for (int i = 0; i < count; ++i)
                if ((pixels[i] & 0x00FFFFFFu) == rgb) {
                    std::printf("%lld\n", static_cast<long long>(seenAt));
                    xcb_disconnect(c);
                    return 0;
                }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    xcb_disconnect(c);
    return status;
}
