#pragma once
// Fixed palettes of n colours for new documents.
//
//   16   the classic 16-colour VGA palette (black, dark red, dark green, olive, navy, purple,
//        teal, silver, grey, red, lime, yellow, blue, fuchsia, aqua, white)
//   32   the 16 VGA colours followed by 16 greys from 0 to 255
//   64   the 4×4×4 cube, levels 0, 85, 170, 255 (entry 16r + 4g + b)
//   128  8 red × 4 green × 4 blue levels (entry 16r + 4g + b; red 0, 36, ..., 255)
//   216  the 6×6×6 cube, levels 0, 51, ..., 255 (entry 36r + 6g + b)
//   256  variant 27 (and 0): the 216 cube followed by 40 greys;
//        variant 7: 8 red × 8 green × 4 blue levels (entry 32r + 4g + b);
//        variant 8: 256 greys from black to white.
// smooth != 0 orders the entries by brightness (dark to light, stable), which gives
// palettes that read as a gradient in the palette window.
// flag is accepted for compatibility and has no effect.
#include "libs/imaging/cpalette.h"

#include <memory>

namespace common {

// Null for a colour count not listed above.
std::unique_ptr<platform::CPalette> cvt32CreatePalette(int colors, int variant, int smooth, int flag);

}  // namespace common
