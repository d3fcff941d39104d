#include "parcelon/show/placement.h"

#include <algorithm>
#include <cmath>

namespace parcelon::show {
namespace {
// Column (0 left, 1 middle, 2 right) and row (0 top, 1 middle, 2 bottom) of codes 0..8.
constexpr int kColumn[9] = {1, 0, 0, 0, 1, 1, 2, 2, 2};
constexpr int kRow[9] = {1, 0, 1, 2, 0, 2, 0, 1, 2};
}  // namespace

IntPoint PositionFor(uint32_t code, const IntRect& area, int width, int height,
                     const std::function<uint32_t()>& random) {
  const int roomX = std::max(0, area.width - width);
  const int roomY = std::max(0, area.height - height);
  if (code > 8) {  // random, also for codes a damaged record might carry
    const uint32_t rx = random ? random() : 0, ry = random ? random() : 0;
    return {area.left + int(rx % uint32_t(roomX + 1)), area.top + int(ry % uint32_t(roomY + 1))};
  }
  return {area.left + roomX * kColumn[code] / 2, area.top + roomY * kRow[code] / 2};
}

IntPoint TravelPoint(IntPoint from, IntPoint to, double progress) {
  const double p = std::clamp(progress, 0.0, 1.0);
  return {int(std::lround(from.x + (to.x - from.x) * p)), int(std::lround(from.y + (to.y - from.y) * p))};
}

}  // namespace parcelon::show
