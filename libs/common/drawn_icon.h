#pragma once
// Program icons drawn in code on a 64-unit square, so that every size is sharp.
#include <QIcon>
#include <QImage>
#include <functional>

class QPainter;

namespace common {

// `draw` paints on a 64 × 64-unit square; the result is `size` × `size` pixels, ARGB,
// transparent where nothing was painted, antialiased.
QImage DrawIcon(int size, const std::function<void(QPainter&)>& draw);
// The icon at the usual sizes from 16 to 256 pixels.
QIcon IconAtUsualSizes(const std::function<void(QPainter&)>& draw);

}  // namespace common
