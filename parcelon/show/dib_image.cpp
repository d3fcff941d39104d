/*
 * Turns a Windows bitmap, given as header with colour table and separate pixel bits, into an
 * opaque raster image. The header's sizes are checked against both spans before the pixel loop,
 * which relies on that and does no bounds checks on rows. A header that fails a check gives an
 * empty image.
 */
#include "parcelon/show/dib_image.h"

#include <cstring>

namespace parcelon::show {
namespace {

constexpr uint32_t kInfoHeader = 40;
constexpr uint32_t BI_RGB = 0, BI_BITFIELDS = 3;
constexpr int kMaxSide = 8192;
constexpr int64_t kMaxPixels = int64_t(1) << 22;  // 16 MiB decoded: far beyond a message box's bitmaps

uint32_t U32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

}  // namespace

RasterImage DecodeDib(std::span<const uint8_t> info, std::span<const uint8_t> bits) {
  if (info.size() < kInfoHeader || U32(info.data()) < kInfoHeader) return {};
  const int32_t width = int32_t(U32(info.data() + 4)), rawHeight = int32_t(U32(info.data() + 8));
  const uint16_t bitCount = U16(info.data() + 14);
  const uint32_t compression = U32(info.data() + 16);
  uint32_t used = U32(info.data() + 32);
  const bool topDown = rawHeight < 0;
  // Widened before the sign change, since the lowest 32-bit value has no positive counterpart.
  const int64_t height = topDown ? -int64_t(rawHeight) : rawHeight;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || int64_t(width) * height > kMaxPixels)
    return {};
  if (!(compression == BI_RGB || (compression == BI_BITFIELDS && (bitCount == 16 || bitCount == 32)))) return {};
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) return {};
  const uint8_t* table = info.data() + U32(info.data());
  // A count of zero means a full table: 256 colours at 8 bits.
  if (bitCount <= 8 && used == 0) used = 1u << bitCount;
  if (bitCount <= 8 && (used > 256 || size_t(U32(info.data())) + used * 4 > info.size())) return {};
  // Rows are padded to four bytes: 5 pixels of 24 bits fill 15 bytes and take 16.
  const size_t stride = ((size_t(width) * bitCount + 31) / 32) * 4;
  if (stride * size_t(height) > bits.size()) return {};
  RasterImage image(width, int(height));
  for (int y = 0; y < height; ++y) {
    // Bottom-up bitmaps store the last row first: with height 10, output row 0 comes from stored
    // row 9.
    const uint8_t* row = bits.data() + stride * size_t(topDown ? y : height - 1 - y);
    uint32_t* out = image.Row(y);
    for (int x = 0; x < width; ++x) {
      uint32_t b, g, r;
      if (bitCount <= 8) {
        const uint32_t perByte = 8 / bitCount;
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0.
        const uint32_t shift = 8 - bitCount * (1 + uint32_t(x) % perByte);
        uint32_t index = (row[uint32_t(x) / perByte] >> shift) & ((1u << bitCount) - 1);
        // A short table may not cover each index; those beyond it take the first colour.
        if (index >= used) index = 0;
        b = table[index * 4], g = table[index * 4 + 1], r = table[index * 4 + 2];
      } else if (bitCount == 16) {
        const uint16_t v = U16(row + x * 2);
        r = ((v >> 10) & 31) * 255 / 31, g = ((v >> 5) & 31) * 255 / 31, b = (v & 31) * 255 / 31;
      } else {
        const uint8_t* p = row + size_t(x) * (bitCount / 8);
        b = p[0], g = p[1], r = p[2];
      }
      out[x] = Argb(255, r, g, b);
    }
  }
  return image;
}

}  // namespace parcelon::show
