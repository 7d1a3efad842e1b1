#pragma once

#include <QIcon>

namespace zelmora {

// The window icon: a small dark well with fixed cells at the bottom and a falling figure.
QIcon appIcon();

}  // namespace zelmora
