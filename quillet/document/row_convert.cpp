/*
 * Converts or copies one row of pixels, leaving the destination bytes of transparent pixels as
 * they were.
 */
#include "quillet/document/row_convert.h"

#include <cstring>

namespace document {

void IndicesToRgbRow(const uint8_t* indices, int count, const platform::PALETTEENTRY* palette, uint8_t* rgb,
                     int transparent, bool bgr) {
  const int first = bgr ? 2 : 0;
  const int last = bgr ? 0 : 2;
  for (int i = 0; i < count; ++i, rgb += 3) {
    const uint8_t index = indices[i];
    // The index is 0..255, so a transparent value of -1 never matches and every pixel is written.
    // The loop header still advances rgb past a skipped pixel.
    if (index == transparent) continue;
    const platform::PALETTEENTRY& c = palette[index];
    rgb[first] = c.peRed;
    rgb[1] = c.peGreen;
    rgb[last] = c.peBlue;
  }
}

void CopyKeyedRow(const uint8_t* src, const uint8_t* key, int count, int bytesPerPixel, uint8_t* dst, int transparent) {
  if (!key || transparent < 0) {
    std::memcpy(dst, src, size_t(count) * size_t(bytesPerPixel));
    return;
  }
  for (int i = 0; i < count; ++i) {
    if (key[i] == transparent) continue;
    std::memcpy(dst + i * bytesPerPixel, src + i * bytesPerPixel, size_t(bytesPerPixel));
  }
}

}  // namespace document
