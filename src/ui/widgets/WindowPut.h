#pragma once

class QImage;
class QRegion;
class QWindow;

namespace zelmora {

// Puts rectangles of a top-level window's backing store straight on its X window, in PutImage
// requests, as a plain X client would. Qt's flush through X's shared memory makes the server read
// the image in place, so before the program paints those pixels again it must wait for the server
// to have read them: a round trip at nearly every tick, where the well's figure moves over the
// cells it was just drawn in. The direct repaints' few thousand pixels a tick cost the program and
// the server less when they go in the request, and Qt's own repaints keep shared memory.
//
// Returns false, sending nothing, where Qt's flush is the way: no X connection (the offscreen
// platform), a store not shared with the server (Qt without X's shared memory, as over a network
// or with QT_XCB_NO_MITSHM set, keeps a copy of the store on the server that only its own flush
// keeps up to date), a window whose depth, pixel layout or byte order is not the image's, an image
// that is not the window's size at one pixel to the pixel.
bool putOnWindow(QWindow& window, const QImage& image, const QRegion& region);
// Whether putOnWindow puts the image's rectangles on the window (asked of the server once per
// window).
bool putsOnWindow(QWindow& window, const QImage& image);

}  // namespace zelmora
