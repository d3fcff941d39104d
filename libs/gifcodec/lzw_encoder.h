#pragma once
// GIF LZW compression of palette indices, packed least significant bit first. The same code
// computes sizes (no output) and writes the data, so a size asked for is the size written.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace gifsa {

// What happens when the 12-bit dictionary is full.
enum class LzwReset {
  kWhenFull,  // a clear code when the next entry would be 4095 (giflib's rule)
  kFrozen,    // the dictionary fills to 4095 and stays as it is to the end of the image
  kAdaptive,  // frozen while it pays: a clear code once a stretch of kAdaptiveWindow codes
              // covers fewer pixels than the best such stretch since the dictionary filled
  kEager,     // a clear code four entries before kWhenFull's: never near a full dictionary,
              // for decoders that mishandle the last codes of the 12-bit range
};

struct LzwOptions {
  int minCodeSize = 8;               // 2..8; every index must be below 1 << minCodeSize
  LzwReset reset = LzwReset::kWhenFull;
  bool endCode = true;               // false: the stream stops after the last pixel's code
  // Without output only: give up once the stream is past this many bytes (SIZE_MAX: never).
  // A size compared against a better one need not be finished.
  size_t giveUpAbove = std::numeric_limits<size_t>::max();
  // Optional, one per pixel: another index the pixel may take instead (the same index: no
  // choice), for pixels that look the same either way. Where the string being matched goes
  // on with it and not with the pixel's own, the stream takes it.
  const uint8_t* alternative = nullptr;
};

// The smallest minimum code size that can hold `highestIndex` (at least 2: GIF allows no less).
int MinCodeSizeFor(int highestIndex);

// Compresses `count` indices. With `out` the packed code stream (no sub-block lengths) is
// appended to it; the return value is its byte count in every case (a partly filled last
// byte counted). The stream starts with a clear code. A stream given up on (giveUpAbove)
// returns a count above that limit, not its whole size.
// `clears`, when given, receives the number of clear codes written after the first (0: the
// dictionary never filled, and every reset rule writes the same stream).
size_t LzwCompress(const uint8_t* pixels, size_t count, const LzwOptions& options, std::vector<uint8_t>* out,
                   int* clears = nullptr);

// Bytes the stream takes inside a file: the code size byte, the data cut into sub-blocks of
// at most 255 bytes with a length byte each, and the zero-length terminator.
inline size_t LzwFileBytes(size_t dataBytes) { return 1 + dataBytes + (dataBytes + 254) / 255 + 1; }

}  // namespace gifsa
