#include "parcelon/player/message_layout.h"

namespace parcelon {

QSize MessageWindowSize(const PackageTrailer& trailer, QSize pictureSize) {
  if (!trailer.defaultSize) return {int(trailer.width), int(trailer.height)};
  if (pictureSize.width() <= 0 || pictureSize.height() <= 0) return {kDesignSide, kDesignSide};
  return pictureSize;
}

QRect TextBoxRect(const uint32_t (&c)[4], QSize size) {
  uint32_t l = c[0], t = c[1], r = c[2], b = c[3];
  if (!(l < r && t < b && r <= uint32_t(kDesignSide) && b <= uint32_t(kDesignSide))) l = 20, t = 20, r = 220, b = 220;
  auto x = [&](uint32_t v) { return int(int64_t(v) * size.width() / kDesignSide); };
  auto y = [&](uint32_t v) { return int(int64_t(v) * size.height() / kDesignSide); };
  return QRect(QPoint(x(l), y(t)), QPoint(x(r) - 1, y(b) - 1));
}

}  // namespace parcelon
