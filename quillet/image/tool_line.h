#pragma once
// The pen's line between two tool points, and the remap of frame pixels after a palette change.
#include "libs/imaging/imaging_types.h"

#include <cstdint>

namespace platform {
class CPalette;
}

namespace image {

// Sets every point of the segment a..b (both ends included) that lies inside the w × h frame
// to `index`. The major axis steps once per pixel; the error term starts at half the major
// distance, so the minor axis moves at the middle of each run. Equal points set one pixel.
void DrawToolSegment(uint8_t* pixels, int width, int height, ZPoint a, ZPoint b, uint8_t index);

// Maps frame pixels from the old palette to the new one after a palette change.
// Returns 0 when nothing changed (same entries, same count), 1 otherwise.
// - Counts equal or grown and the old entries unchanged: 1, pixels untouched.
// - Pixels are remapped when `remap` is set or the palette shrank: entries newCount..255 of
//   the new palette become copies of its entry 0 (a nearest search can then never answer an
//   index past the count); with remap every old index goes to its nearest new colour;
//   without remap (shrunk) indices below newCount stay and the others go to their nearest
//   colour. Pixels at or above the old count become 0.
int RemapPixels(uint8_t* pixels, int pixelCount, int newCount, platform::CPalette& newPalette, int oldCount,
                const platform::CPalette& oldPalette, bool remap);

}  // namespace image
