#pragma once
// Geometry of the message window (the rule is parcelon/format/show_geometry.h), in Qt's
// types.
#include "parcelon/format/show_geometry.h"

#include <QRect>
#include <QSize>

namespace parcelon {

// The window size: the style picture's own size with the default size (240 × 240 when the
// picture has none), else the trailer's width and height.
QSize MessageWindowSize(const PackageTrailer& trailer, QSize pictureSize);

// The text box for a window of `size`.
QRect TextBoxRect(const uint32_t (&constants)[4], QSize size);

}  // namespace parcelon
