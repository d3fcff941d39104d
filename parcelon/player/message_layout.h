#pragma once
// Geometry of the message window. The trailer's four constants (20, 20, 220, 220) are the
// text box — left, top, right, bottom — in a 240 × 240 design space laid over the style
// picture; the box scales with the picture to whatever size the window has, so the text
// keeps the same margins (1/12 of each side) on a small or a large message box.
#include "parcelon/format/package_trailer.h"

#include <QRect>
#include <QSize>

namespace parcelon {

constexpr int kDesignSide = 240;

// The window size: the style picture's own size with the default size (240 × 240 when the
// picture has none), else the trailer's width and height.
QSize MessageWindowSize(const PackageTrailer& trailer, QSize pictureSize);

// The text box for a window of `size`. Constants that do not make a box inside the design
// space (a damaged record) give the standard 20, 20, 220, 220.
QRect TextBoxRect(const uint32_t (&constants)[4], QSize size);

}  // namespace parcelon
