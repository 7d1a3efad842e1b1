#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace zelmora {

// Where windows go on the screen. Every place is a frame's top left corner in pixels.

// The side windows lined up beside the main window: records left of it, then future and
// statistics right of it, with the gaps worked out in twips and rounded once.
struct DockedPlaces {
    QPoint records;
    QPoint statistic;
    QPoint future;
};
DockedPlaces dockedPlaces(const QRect& mainFrame, int recordsWidth, int futureWidth);

// The corner that puts a frame of the given size with its centre on the owner's frame centre.
QPoint centredOn(const QRect& ownerFrame, QSize frame);

// A frame whose title bar (its top `titleHeight` rows) touches some area stays where it is;
// one whose title bar lies outside every area moves to the nearest place where it stands whole
// in the area nearest to it (at that area's top left where it is larger than the area).
QPoint placeOnScreens(const QRect& frame, int titleHeight, const QList<QRect>& areas);

// The place where a frame stands whole in the area nearest to it.
QPoint wholeOnScreens(const QRect& frame, const QList<QRect>& areas);

// The available areas of all screens.
QList<QRect> availableAreas();

// Moves the window, once the window manager has framed it, to where its whole frame stands in
// the area nearest to it: a place worked out before the frame was known may leave its edges off.
void wholeOnceFramed(QWidget* window);

}  // namespace zelmora
