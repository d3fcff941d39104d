#include "parcelon/format/show_geometry.h"

#include <algorithm>
#include <cmath>

namespace parcelon {
namespace {
// Column (0 left, 1 middle, 2 right) and row (0 top, 1 middle, 2 bottom) of codes 0..8.
constexpr int kColumn[9] = {1, 0, 0, 0, 1, 1, 2, 2, 2};
constexpr int kRow[9] = {1, 0, 1, 2, 0, 2, 0, 1, 2};
}  // namespace

ShowPoint PositionFor(uint32_t code, const ShowRect& area, ShowSize window, const std::function<uint32_t()>& random) {
  const int roomX = std::max(0, area.width - window.width);
  const int roomY = std::max(0, area.height - window.height);
  if (code > 8) {  // random, also for codes a damaged record might carry
    const uint32_t rx = random ? random() : 0, ry = random ? random() : 0;
    return {area.left + int(rx % uint32_t(roomX + 1)), area.top + int(ry % uint32_t(roomY + 1))};
  }
  return {area.left + roomX * kColumn[code] / 2, area.top + roomY * kRow[code] / 2};
}

ShowPoint TravelPoint(ShowPoint from, ShowPoint to, double progress) {
  const double p = std::clamp(progress, 0.0, 1.0);
  return {int(std::lround(from.x + (to.x - from.x) * p)), int(std::lround(from.y + (to.y - from.y) * p))};
}

int PassesOf(const PackageTrailer& t) { return t.infiniteLoop ? 0 : std::max<int>(1, int(t.loopCount)); }

double LogoOpacity(int64_t t) {
  if (t < kLogoFullMs) return 1;
  return std::max(0.0, 1.0 - double(t - kLogoFullMs) / double(kLogoFadeMs));
}

ShowRect LogoRect(ShowSize window, ShowSize logo) {
  if (logo.Empty()) return {};
  const int roomW = std::max(1, window.width / 3), roomH = std::max(1, window.height / 3);
  ShowSize size = logo;
  if (logo.width > roomW || logo.height > roomH) {
    // Scaled to fit the room, keeping its aspect ratio: the full height when the width
    // that gives still fits, else the full width.
    const int64_t width = int64_t(roomH) * logo.width / logo.height;
    size = width <= roomW ? ShowSize{int(width), roomH} : ShowSize{roomW, int(int64_t(roomW) * logo.height / logo.width)};
  }
  return {window.width - size.width - kLogoMargin, window.height - size.height - kLogoMargin, size.width, size.height};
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
  return {x(l), y(t), x(r) - x(l), y(b) - y(t)};
}

}  // namespace parcelon
