#pragma once

class QWidget;

namespace zelmora {

// Openbox draws minimise, maximise and close on every framed window whatever the window allows,
// but only a close box on a toolbar; the side windows and the dialogs are framed as toolbars so
// their short captions keep the room. The type goes on the native window, and again each time
// that window is created anew. Other platforms ignore it.
void frameAsToolbar(QWidget* window);

}  // namespace zelmora
