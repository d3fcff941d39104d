/*
 * Plain integer and floating-point arithmetic that places and fades the logo and sizes the message
 * window and its text box, keeping no state between calls.
 */
#include "parcelon/format/show_geometry.h"

#include <algorithm>

namespace parcelon {

// At t = 1250 this gives 1 - 250 / 500 = 0.5; from 1500 on the max holds it at 0.
double LogoOpacity(int64_t t) {
  if (t < kLogoWholeMs) return 1;
  return std::max(0.0, 1.0 - double(t - kLogoWholeMs) / double(kLogoFadingMs));
}

ShowRect LogoRect(ShowSize window, ShowSize logo) {
  if (logo.Empty()) return {};
  const int roomW = std::max(1, window.width / 3), roomH = std::max(1, window.height / 3);
  ShowSize size = logo;
  if (logo.width > roomW || logo.height > roomH) {
    // Scaled to fit the room, keeping its aspect ratio: the full height when the width
    // that gives still fits, else the full width.
    const int64_t width = int64_t(roomH) * logo.width / logo.height;
    // A 400 × 100 logo in a 600 × 300 window has a room of 200 × 100: full height would need width
    // 400, so it becomes 200 × 50.
    size =
        width <= roomW ? ShowSize{int(width), roomH} : ShowSize{roomW, int(int64_t(roomW) * logo.height / logo.width)};
  }
  return {window.width - size.width - kLogoCornerMargin, window.height - size.height - kLogoCornerMargin, size.width,
          size.height};
}

ShowSize MessageWindowSize(const PackageTrailer& trailer, ShowSize pictureSize) {
  if (!trailer.defaultSize) return {int(trailer.width), int(trailer.height)};
  if (pictureSize.Empty()) return {kDesignSide, kDesignSide};
  return pictureSize;
}

ShowRect TextBoxRect(const uint32_t (&c)[4], ShowSize size) {
  uint32_t l = c[0], t = c[1], r = c[2], b = c[3];
  if (!(l < r && t < b && r <= uint32_t(kDesignSide) && b <= uint32_t(kDesignSide))) l = 20, t = 20, r = 220, b = 220;
  auto x = [&](uint32_t v) { return int(int64_t(v) * size.width / kDesignSide); };
  auto y = [&](uint32_t v) { return int(int64_t(v) * size.height / kDesignSide); };
  // Sizes are differences of the scaled edges, so the right and bottom edges land exactly on x(r)
  // and y(b) despite rounding.
  return {x(l), y(t), x(r) - x(l), y(b) - y(t)};
}

}  // namespace parcelon
