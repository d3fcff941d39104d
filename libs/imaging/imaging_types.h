#pragma once
// Plain geometry and handle types shared by the imaging calls. Rectangles are left, top,
// right, bottom with right and bottom excluded, as the editor speaks of them everywhere.
#include <algorithm>
#include <cstdint>

struct ZPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ZPoint&) const = default;
};

struct PixelBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(ZPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  PixelBox Intersected(const PixelBox& o) const {
    PixelBox r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    return r.IsEmpty() ? PixelBox{} : r;
  }
  PixelBox Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  PixelBox Inflated(int d) const { return {left - d, top - d, right + d, bottom + d}; }
  // Normalised rectangle spanning two corner points (right and bottom taken as given).
  static PixelBox Spanning(ZPoint a, ZPoint b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
  }
  bool operator==(const PixelBox&) const = default;
};

// Buffer handles are small numbers (0 = none) so that they fit the 32-bit fields of the
// records exchanged with the libraries.
using HBUF32 = uint32_t;
using HDISP32 = uint32_t;
