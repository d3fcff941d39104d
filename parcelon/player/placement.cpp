/*
 * Passes placement requests to the show code in plain integers and returns Qt points.
 */
#include "parcelon/player/placement.h"

#include "parcelon/show/placement.h"

namespace parcelon {

QPoint PositionFor(uint32_t code, const QRect& area, QSize window, const std::function<uint32_t()>& random) {
  // Width and height are passed because QRect's right() and bottom() are one less than left +
  // width and top + height.
  const show::IntPoint p = show::PositionFor(code, {area.left(), area.top(), area.width(), area.height()},
                                             window.width(), window.height(), random);
  return {p.x, p.y};
}

QPoint TravelPoint(QPoint from, QPoint to, double progress) {
  const show::IntPoint p = show::TravelPoint({from.x(), from.y()}, {to.x(), to.y()}, progress);
  return {p.x, p.y};
}

}  // namespace parcelon
