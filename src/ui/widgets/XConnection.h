#pragma once

struct xcb_connection_t;

namespace zelmora {

// Qt's own connection to the X server, or null on any other platform (the offscreen one answers
// as an X11 application too, without a connection). Looked up once per application: the lookup
// walks Qt's native interfaces, and the window's flush asks at every tick.
xcb_connection_t* qtXcbConnection();

}  // namespace zelmora
