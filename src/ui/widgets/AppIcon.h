#pragma once

#include <QIcon>
#include <QPixmap>

namespace zelmora {

// The window icon: a small dark well with fixed cells at the bottom and a falling figure.
QIcon appIcon();

// The same picture drawn for one size in pixels (the build renders the desktop's icons with it).
QPixmap appIconPixmap(int size);

}  // namespace zelmora
