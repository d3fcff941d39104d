/*
 * Turns packed 8-bit red, green, blue triples into 32-bit hue, saturation and brightness triples
 * with integer arithmetic alone. The exported function checks its arguments once, then runs the
 * per-pixel helper over both arrays in step.
 */
#include "libs/imaging/colorspace.h"

#include <algorithm>

namespace {

void ToHsb(const uint8_t* rgb, int32_t* out) {
  const int r = rgb[0], g = rgb[1], b = rgb[2];
  const int mx = std::max({r, g, b});
  const int mn = std::min({r, g, b});
  const int delta = mx - mn;
  out[2] = mx;
  out[1] = mx == 0 ? 0 : (delta * 255 + mx / 2) / mx;
  if (delta == 0) {
    out[0] = kHueUndefined;
    return;
  }
  // Hue in degrees, rounded; the sector is the channel that is largest.
  int numerator;
  int base;
  if (mx == r) {
    numerator = g - b;
    base = 0;
  } else if (mx == g) {
    numerator = b - r;
    base = 120;
  } else {
    numerator = r - g;
    base = 240;
  }
  // For (255, 0, 100) the numerator is -100 and delta 255: twice is -47, its rounded half -24, and
  // the hue wraps to 336.
  int twice = (numerator * 120) / delta;  // 2 × (60 × numerator / delta), truncated
  int hue = base + (twice >= 0 ? (twice + 1) / 2 : -((-twice + 1) / 2));
  hue %= 360;
  if (hue < 0) hue += 360;
  out[0] = hue;
}

}  // namespace

int i32ColorspaceConvert(int32_t* destination, const uint8_t* source, int count, int mode) {
  if (!destination || !source || count < 0 || mode != 2) return 0;
  for (int i = 0; i < count; ++i) ToHsb(source + 3 * i, destination + 3 * i);
  return 1;
}
