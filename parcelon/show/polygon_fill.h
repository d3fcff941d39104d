#pragma once
// Antialiased filling of polygons (any number of closed outlines, even-odd or non-zero
// winding) and the outlines the drawing of shapes needs: strokes of a given width,
// ellipses, rounded rectangles, Bézier curves as lines.
#include "parcelon/show/raster_image.h"

#include <vector>

namespace parcelon::show {

using Outline = std::vector<PointF>;  // a closed polygon; the last point joins the first

enum class FillRule { EvenOdd, NonZero };

// Fills the outlines with `colour` (straight ARGB) inside `clip` (image coordinates).
void FillOutlines(RasterImage& image, const std::vector<Outline>& outlines, FillRule rule, uint32_t color,
                  const IntRect& clip);

// The area a pen of `width` covers along `points` (closed: back to the first), as outlines
// to fill with the non-zero rule: a band per segment and a round join at each point.
std::vector<Outline> StrokeOutlines(const std::vector<PointF>& points, bool closed, double width);

// An ellipse inside the box (left, top) to (right, bottom), as a polygon.
Outline EllipseOutline(double left, double top, double right, double bottom);
// A rectangle whose corners are quarters of an ellipse `cornerWidth` × `cornerHeight`.
Outline RoundRectOutline(double left, double top, double right, double bottom, double cornerWidth, double cornerHeight);
// Appends the cubic Bézier from `p0` with control points `c1`, `c2` to `p3` (not `p0` itself).
void AppendBezier(std::vector<PointF>& out, PointF p0, PointF c1, PointF c2, PointF p3);

}  // namespace parcelon::show
