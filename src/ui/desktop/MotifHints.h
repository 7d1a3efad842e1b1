#pragma once

#include <Qt>
#include <cstdint>

class QWidget;

namespace zelmora {

// The _MOTIF_WM_HINTS of an X11 window: what the window manager may do with the window
// (functions) and what its frame draws (decorations). xfwm4, icewm and fluxbox draw exactly
// these boxes; mutter and kwin take the functions (a close box only where closing is one);
// openbox reads only whether there is a title.
struct MotifHints {
    // The fields' bits, as the Motif window manager defines them.
    static constexpr std::uint32_t kFunctions = 1, kDecorations = 2;
    static constexpr std::uint32_t kResize = 2, kMove = 4, kMinimize = 8, kMaximize = 16,
                                   kClose = 32;
    static constexpr std::uint32_t kBorder = 2, kResizeHandle = 4, kTitle = 8, kMenu = 16,
                                   kMinimizeBox = 32, kMaximizeBox = 64;

    std::uint32_t flags = 0;
    std::uint32_t functions = 0;
    std::uint32_t decorations = 0;

    bool operator==(const MotifHints&) const = default;
};

// A tool window's title bar: its caption and the boxes its flags name, and no window menu. Qt
// itself hints a close box together with a window menu (a close button brings in the system
// menu hint), and a title without boxes by its functions alone, which leaves the decorations,
// and so a menu, to the window manager.
MotifHints toolWindowMotifHints(Qt::WindowFlags flags);

// Puts the hints on the window's native X11 window, on Qt's own connection so that they reach
// the server before the window is mapped. Does nothing on other platforms or before the
// native window exists.
void setMotifHints(QWidget* window, const MotifHints& hints);

}  // namespace zelmora
