#pragma once
// Row converters shared by the frame drawing and the image view.
#include "libs/imaging/cpalette.h"

#include <cstdint>

namespace document {

// Writes `count` indices as 3-byte colours from `palette` (256 entries). Pixels whose index is
// `transparent` (-1: none) leave their 3 bytes untouched. Byte order red, green, blue, or
// blue, green, red with `bgr`.
void IndicesToRgbRow(const uint8_t* indices, int count, const platform::PALETTEENTRY* palette, uint8_t* rgb,
                     int transparent, bool bgr);

// Copies `count` pixels of `bytesPerPixel` (1 or 3) bytes from src to dst, skipping positions
// whose key byte equals `transparent`; with no key or transparent -1 the run is copied whole.
void CopyKeyedRow(const uint8_t* src, const uint8_t* key, int count, int bytesPerPixel, uint8_t* dst, int transparent);

}  // namespace document
