#pragma once
// The GIF flavour of LZW over length-prefixed sub-blocks, writing indices into an image in
// row order or in the four interlace passes.
#include <cstddef>
#include <cstdint>

namespace parcelon {

// A bounded reader over the file in memory; every read checks the end.
struct ByteReader {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;

  bool Has(size_t n) const { return pos <= size && size - pos >= n; }
  bool Byte(uint8_t& b) {
    if (!Has(1)) return false;
    b = data[pos++];
    return true;
  }
  bool Word(uint16_t& w) {
    if (!Has(2)) return false;
    w = uint16_t(data[pos] | (data[pos + 1] << 8));
    pos += 2;
    return true;
  }
};

// Skips sub-blocks up to and including the zero-length one; false when the file ends first.
bool SkipSubBlocks(ByteReader& in);

enum class LzwResult {
  Complete,   // every pixel written, the rest of the data consumed
  ShortData,  // end code or zero-length block before the last pixel
  BadCode,    // a code above the next free code, or one that needs a missing previous code
  EndOfFile,  // the file ended inside the data
};

struct LzwTarget {
  uint8_t* pixels;  // width × height
  int width, height;
  bool interlaced;
  bool* used;  // 256 flags: set for every index stored
};

// Decodes the data after the minimum-code-size byte (1..8). On return `in` is behind the
// image data's zero-length block, unless the file ended.
LzwResult DecodeLzw(ByteReader& in, int minCodeSize, const LzwTarget& target);

}  // namespace parcelon
