#pragma once
// The logo's place and fade and the message box's geometry in plain numbers, shared by the
// Qt player and the Windows player. (Where the animation window goes is
// parcelon/show/placement.h.)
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

// The logo is shown whole for the first second of the show, then fades out over half a
// second, in the bottom-right corner, at most a third of the window each way.
constexpr int64_t kLogoWholeMs = 1000;
constexpr int64_t kLogoFadingMs = 500;
constexpr int kLogoCornerMargin = 4;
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
