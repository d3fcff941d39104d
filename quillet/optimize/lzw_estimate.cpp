/*
 * Sizes a frame by running the LZW encoder with no output buffer, keeping just the count.
 */
#include "quillet/optimize/lzw_estimate.h"

#include "libs/gifcodec/lzw_encoder.h"

namespace optimize {

bool EstimateLzwSize(const uint8_t* pixels, int width, int height, size_t* byteCount) {
  // Widened before multiplying, so int cannot overflow.
  const size_t count = (width > 0 && height > 0) ? size_t(width) * size_t(height) : 0;
  const gifcodec::LzwOptions rule{8, gifcodec::LzwReset::kWhenFull, false};
  *byteCount = gifcodec::LzwCompress(pixels, count, rule, nullptr);
  return true;
}

}  // namespace optimize
