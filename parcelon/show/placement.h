#pragma once
// Where the animation window goes. Position codes: 0 centre, 1 top left, 2 left, 3 bottom
// left, 4 top, 5 bottom, 6 top right, 7 right, 8 bottom right, 9 random. The window sits
// inside the screen's available area (without panels); one larger than the area keeps its
// top-left corner in the area.
//
// The travel rule: the window starts at the first-frame position and moves in a straight
// line, at an even speed, to the last-frame position over exactly one pass of the animation
// (the sum of its frame delays); later passes, and a show of one pass, end there.
#include "parcelon/show/raster_image.h"

#include <cstdint>
#include <functional>

namespace parcelon::show {

struct IntPoint {
  int x = 0, y = 0;
  bool operator==(const IntPoint&) const = default;
};

// `random` gives numbers for code 9 (any uniform source; the program seeds one per run).
IntPoint PositionFor(uint32_t code, const IntRect& area, int width, int height,
                     const std::function<uint32_t()>& random);

// The point `progress` (0..1) of the way from `from` to `to`, rounded to whole pixels.
IntPoint TravelPoint(IntPoint from, IntPoint to, double progress);

}  // namespace parcelon::show
