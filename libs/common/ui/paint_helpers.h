#pragma once
// Small drawing routines of the classic control look: 3-D frames and embossed (greyed)
// pictures, shared by the picture buttons and the palette window.
#include <QColor>
#include <QImage>
#include <QRect>

class QPainter;

namespace common {

// One-pixel 3-D frame on `rect`: top and left in `topLeft`, bottom and right in
// `bottomRight` (the bottom-right corner pixels take `bottomRight`).
void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight);

// Foreground of a picture for its greyed look: pixels that are neither transparent, nor
// light grey 0xC0C0C0, nor white. The result is opaque black on foreground pixels and
// transparent elsewhere.
QImage EmbossMask(const QImage& picture);

// The greyed picture: its foreground drawn once in `highlight` one pixel right and down,
// then in `shadow` in place.
void DrawEmbossed(QPainter& painter, QPoint at, const QImage& picture, const QColor& highlight, const QColor& shadow);

// Makes every pixel of colour `key` (0xRRGGBB) fully transparent; the pictures of the
// program use light grey 0xC0C0C0 for their background.
QImage MaskOutColor(const QImage& picture, QRgb key = 0xC0C0C0);

}  // namespace common

class QPalette;
namespace common {
// A button picture at `at`: as it is when enabled, embossed in the palette's light and
// dark colours when disabled.
void DrawButtonPicture(QPainter& painter, QPoint at, const QImage& picture, bool enabled, const QPalette& colors);
}  // namespace common
