#include "parcelon/player/placement.h"

namespace parcelon {

QPoint PositionFor(uint32_t code, const QRect& area, QSize window, const std::function<uint32_t()>& random) {
  const ShowPoint p = PositionFor(code, ShowRect{area.left(), area.top(), area.width(), area.height()},
                                  ShowSize{window.width(), window.height()}, random);
  return {p.x, p.y};
}

QPoint TravelPoint(QPoint from, QPoint to, double progress) {
  const ShowPoint p = TravelPoint(ShowPoint{from.x(), from.y()}, ShowPoint{to.x(), to.y()}, progress);
  return {p.x, p.y};
}

}  // namespace parcelon
