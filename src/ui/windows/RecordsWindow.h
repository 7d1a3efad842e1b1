#pragma once

#include "ui/windows/ToolWindow.h"

namespace zelmora {

// The records table "The Best Of The Zelmora", on black.
class RecordsWindow : public ListWindow {
    Q_OBJECT

  public:
    explicit RecordsWindow(QWidget* mainWindow);

    QListWidget* lstTable() const { return list(); }
};

}  // namespace zelmora
