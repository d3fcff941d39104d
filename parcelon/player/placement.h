#pragma once
// Where the animation window goes (the rule is parcelon/format/show_geometry.h), in Qt's
// types.
#include "parcelon/format/show_geometry.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <functional>

namespace parcelon {

// `random` gives numbers for code 9 (any uniform source; the program seeds one per run).
QPoint PositionFor(uint32_t code, const QRect& area, QSize window, const std::function<uint32_t()>& random);

// The point `progress` (0..1) of the way from `from` to `to`, rounded to whole pixels.
QPoint TravelPoint(QPoint from, QPoint to, double progress);

}  // namespace parcelon
