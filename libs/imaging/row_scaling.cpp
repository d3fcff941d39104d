/*
 * Fills, widens and shrinks rows of packed pixels in memory the caller supplies. The functions see
 * no buffer sizes, so the caller must provide room for the whole output. They share no state;
 * mem32Reduce passes multi-byte pixels to ReduceAveraged and samples single-byte ones itself.
 */
#include "libs/imaging/row_scaling.h"

#include <algorithm>
#include <cstring>

int mem32Fill(void* destination, const void* pattern, int patternSize, int count) {
  if (!destination || !pattern || patternSize <= 0 || count < 0) return 0;
  auto* out = static_cast<uint8_t*>(destination);
  if (count == 0) return 1;
  std::memcpy(out, pattern, size_t(patternSize));
  // Doubling copies: the filled part is the pattern for the rest.
  size_t done = size_t(patternSize);
  const size_t total = done * size_t(count);
  while (done < total) {
    // A 3-byte pattern with count 5 fills 3, 6, 12, then 15 bytes. The chunk never exceeds what is
    // done, so the two memcpy ranges cannot overlap, and the last one is cut to end exactly at
    // total.
    size_t chunk = std::min(done, total - done);
    std::memcpy(out + done, out, chunk);
    done += chunk;
  }
  return 1;
}

int mem32Enlarge(uint8_t* destination, const uint8_t* source, int width, int factor, int bytesPerPixel,
                 int /*reserved*/) {
  if (!destination || !source || width < 0 || factor < 1 || bytesPerPixel < 1) return 0;
  const size_t bpp = size_t(bytesPerPixel);
  for (int x = 0; x < width; ++x) {
    const uint8_t* px = source + size_t(x) * bpp;
    for (int k = 0; k < factor; ++k) {
      std::memcpy(destination, px, bpp);
      destination += bpp;
    }
  }
  return 1;
}

namespace {

void ReduceAveraged(uint8_t* out, const uint8_t* src, int width, int n, int bpp, int rows) {
  const size_t stride = size_t(width) * size_t(bpp);
  for (int x0 = 0; x0 < width; x0 += n) {
    const int cols = std::min(n, width - x0);
    // At width 10 and n 4 the last block has 2 columns; over 4 rows it divides by 8, not 16, so
    // the right edge does not darken.
    const int count = cols * rows;
    for (int c = 0; c < bpp; ++c) {
      unsigned sum = 0;
      for (int y = 0; y < rows; ++y) {
        const uint8_t* p = src + size_t(y) * stride + size_t(x0) * size_t(bpp) + size_t(c);
        for (int x = 0; x < cols; ++x) sum += p[size_t(x) * size_t(bpp)];
      }
      *out++ = uint8_t((sum + unsigned(count) / 2) / unsigned(count));
    }
  }
}

}  // namespace

int mem32Reduce(uint8_t* destination, const uint8_t* source, int width, int n, int bytesPerPixel, int rows) {
  if (!destination || !source || width < 0 || n < 1 || bytesPerPixel < 1 || rows < 0) return 0;
  if (rows == 0 || rows > n) rows = n;
  if (bytesPerPixel == 1) {
    for (int x = 0, o = 0; x < width; x += n) destination[o++] = source[x];
    return 1;
  }
  ReduceAveraged(destination, source, width, n, bytesPerPixel, rows);
  return 1;
}
