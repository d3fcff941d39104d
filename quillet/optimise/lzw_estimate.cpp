#include "quillet/optimise/lzw_estimate.h"

#include <new>
#include <vector>

namespace optimise {

namespace {

constexpr int kFirstFreeCode = 258;  // 257, the end code, is never written
constexpr int kLastCode = 4095;      // 12-bit codes
constexpr int kStartWidth = 9;
constexpr int kMaxWidth = 12;

// (prefix code << 8 | pixel) -> code; twice the 4096 possible entries keeps probes short.
constexpr size_t kTableSize = 8192;
constexpr uint32_t kEmpty = 0xFFFFFFFFu;

inline size_t Hash(uint32_t key) { return (key * 2654435761u) >> (32 - 13); }

}  // namespace

bool EstimateLzwSize(const uint8_t* pixels, int width, int height, size_t* byteCount) {
  std::vector<uint32_t> keys;
  std::vector<uint16_t> codes;
  try {
    keys.assign(kTableSize, kEmpty);
    codes.resize(kTableSize);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const size_t count = (width > 0 && height > 0) ? size_t(width) * size_t(height) : 0;

  uint64_t bits = kStartWidth;  // the leading clear code, 256
  if (count == 0 || !pixels) {
    *byteCount = size_t((bits + 7) / 8);
    return true;
  }
  int codeWidth = kStartWidth;
  int nextCode = kFirstFreeCode;
  uint32_t prefix = pixels[0];
  for (size_t i = 1; i < count; ++i) {
    const uint32_t key = (prefix << 8) | pixels[i];
    size_t slot = Hash(key);
    while (keys[slot] != kEmpty && keys[slot] != key) slot = (slot + 1) & (kTableSize - 1);
    if (keys[slot] == key) {
      prefix = codes[slot];
      continue;
    }
    bits += uint64_t(codeWidth);  // the prefix code goes out
    if (nextCode >= (1 << codeWidth) && codeWidth < kMaxWidth) ++codeWidth;
    if (nextCode >= kLastCode) {
      // Making entry 4095 would leave no free code: clear instead, as giflib does.
      bits += uint64_t(codeWidth);
      std::fill(keys.begin(), keys.end(), kEmpty);
      codeWidth = kStartWidth;
      nextCode = kFirstFreeCode;
    } else {
      keys[slot] = key;
      codes[slot] = uint16_t(nextCode++);
    }
    prefix = pixels[i];
  }
  bits += uint64_t(codeWidth);  // the last prefix
  *byteCount = size_t((bits + 7) / 8);
  return true;
}

}  // namespace optimise
