// Clipping in device pixels: a segment or a polygon cut to a box, with the
// new end points and corners rounded to whole pixels, and the box that every
// drawn point is cut to before it reaches the painter. None of them needs a
// device.
#pragma once

#include <QLineF>
#include <QPolygonF>
#include <QRectF>
#include <optional>

namespace zeth::clip {

// The segment a-b cut to the box (edges included) by the Liang-Barsky method,
// both ends rounded to whole pixels; nothing when no part of it is in the box.
// A segment that only touches the box keeps that one point.
std::optional<QLineF> segment(const QPointF& a, const QPointF& b, const QRectF& box);

// The polygon cut to the box (edges included) by the Sutherland-Hodgman
// method, one edge of the box after another; the corners made on the box's
// edges are rounded to whole pixels, the others kept. Empty when nothing of
// the polygon is in the box.
QPolygonF polygon(const QPolygonF& poly, const QRectF& box);

// The box, in device pixels, that points are cut to before they reach the
// painter, so that far-away coordinates (a line ending at 10^9) never
// overflow its rasteriser: the device (at least one pixel each way) with a
// margin of 4096 pixels on every side.
QRectF safeBox(int deviceWidth, int deviceHeight);

}  // namespace zeth::clip
