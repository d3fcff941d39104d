#pragma once
// Where a package's windows go and how big they are, in plain numbers, so that both players
// follow one rule.
//
// Position codes: 0 centre, 1 top left, 2 left, 3 bottom left, 4 top, 5 bottom, 6 top right,
// 7 right, 8 bottom right, 9 random. The window sits inside the screen's available area
// (without panels or the taskbar); one larger than the area keeps its top-left corner in it.
//
// The travel rule: the window starts at the first-frame position and moves in a straight
// line, at an even speed, to the last-frame position over exactly one pass of the animation
// (the sum of its frame delays); later passes, and a show of one pass, end there.
#include "parcelon/format/package_trailer.h"

#include <cstdint>
#include <functional>

namespace parcelon {

struct ShowPoint {
  int x = 0, y = 0;
  bool operator==(const ShowPoint&) const = default;
};
struct ShowSize {
  int width = 0, height = 0;
  bool operator==(const ShowSize&) const = default;
  bool Empty() const { return width <= 0 || height <= 0; }
};
struct ShowRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const ShowRect&) const = default;
};

// `random` gives numbers for code 9 (any uniform source; the program seeds one per run).
ShowPoint PositionFor(uint32_t code, const ShowRect& area, ShowSize window, const std::function<uint32_t()>& random);

// The point `progress` (0..1) of the way from `from` to `to`, rounded to whole pixels.
ShowPoint TravelPoint(ShowPoint from, ShowPoint to, double progress);

// Passes of the animation: 0 for ever, else the loop count (at least one).
int PassesOf(const PackageTrailer& trailer);

// The logo is shown whole for the first second of the show, then fades out over half a
// second, in the bottom-right corner, at most a third of the window each way.
constexpr int64_t kLogoFullMs = 1000;
constexpr int64_t kLogoFadeMs = 500;
constexpr int kLogoMargin = 4;
double LogoOpacity(int64_t msSinceStart);
ShowRect LogoRect(ShowSize window, ShowSize logo);

// The message box. The trailer's four constants (20, 20, 220, 220) are the text box — left,
// top, right, bottom — in a 240 × 240 design space laid over the style picture; the box
// scales with the picture to whatever size the window has.
constexpr int kDesignSide = 240;

// The style picture's own size with the default size (240 × 240 when the picture has
// none), else the trailer's width and height.
ShowSize MessageWindowSize(const PackageTrailer& trailer, ShowSize pictureSize);

// The text box for a window of `size`. Constants that do not make a box inside the design
// space (a damaged record) give the standard 20, 20, 220, 220.
ShowRect TextBoxRect(const uint32_t (&constants)[4], ShowSize size);

}  // namespace parcelon
