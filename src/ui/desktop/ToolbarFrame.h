#pragma once

class QWidget;

namespace zelmora {

// Openbox draws minimise, maximise and close on every framed window whatever the window allows,
// but only a close box on a toolbar; the side windows and the dialogs are framed as toolbars so
// their short captions keep the room. The type goes on the native window, and again each time
// that window is created anew. Other platforms ignore it.
// Window managers that draw what the Motif hints say (xfwm4) get a toolbar's hints whole, written
// each time the window is shown: its caption and the boxes of its flags, and no window menu.
void frameAsToolbar(QWidget* window);

}  // namespace zelmora
