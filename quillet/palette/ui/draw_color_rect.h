#pragma once
// Fills a rectangle with one palette colour, as the palette cells and the colour swatch
// show their colours.
#include <cstdint>

class QColor;
class QPainter;
class QRect;

namespace palette {

// `colour` is 0x00BBGGRR (red in the low byte); right and bottom are exclusive.
// Nothing is drawn for an empty rectangle.
void DrawColorRect(QPainter& painter, int left, int top, int right, int bottom, uint32_t color);

// A one-pixel 3-D frame on the edge of `r`: top and left in one colour, bottom and right in
// the other (raised or sunken, as the caller picks them).
void Draw3dFrame(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight);

}  // namespace palette
