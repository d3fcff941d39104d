#pragma once
// GIF LZW compression of palette indices, packed least significant bit first. The same code
// computes sizes (no output) and writes the data, so a size asked for is the size written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace gifcodec {

// What happens when the 12-bit dictionary is full.
enum class LzwReset {
  kWhenFull,  // a clear code when the next entry would be 4095 (giflib's rule)
  kFrozen,    // the dictionary fills to 4095 and stays as it is to the end of the image
  kAdaptive,  // frozen while it pays: a clear code once a stretch of kAdaptiveWindow codes
              // covers fewer pixels than the best such stretch since the dictionary filled
  kEager,     // a clear code four entries before kWhenFull's: never near a full dictionary,
              // for decoders that mishandle the last codes of the 12-bit range
};

// How a stream went: the bits written by every `step`-th pixel.
struct LzwPace {
  size_t step = 0;  // pixels between marks
  std::vector<uint64_t> bits;
};

// Whether `bits` at a mark is more than `margin` parts per thousand past the leader's there:
// the test a stream that keeps up with another (LzwOptions::keepUpWith) gives up on.
inline bool BehindAtMark(uint64_t bits, uint64_t leaderBits, int margin) {
  return bits * 1000 > leaderBits * uint64_t(1000 + margin);
}

// Whether a stream made in full with these marks would have given up keeping up with
// `leader` from mark `from` on: trials made side by side are judged afterwards as one made
// after the other would have been, so both ways keep the same stream.
inline bool FallsBehind(const LzwPace& mine, const LzwPace& leader, int margin, size_t from) {
  const size_t marks = std::min(mine.bits.size(), leader.bits.size());
  for (size_t m = from; m < marks; ++m)
    if (BehindAtMark(mine.bits[m], leader.bits[m], margin)) return true;
  return false;
}

// Lossy coding: a code may stand for a string whose colours come close to the pixels it
// covers instead of matching them. Each pixel's colour may be off by at most `bound` (the
// squared RGB distance); the transparent index stands only for itself and is never taken
// for an opaque pixel, so what is transparent stays so and nothing else becomes it.
struct LzwLossy {
  const uint8_t* rgb = nullptr;  // red, green, blue of each index below 1 << minCodeSize
  int transparent = -1;          // -1: none
  int bound = 0;                 // 0: lossless
  // Optional, both or neither, one per pixel in the stream's order, 0xAARRGGBB with alpha 0
  // for nothing shown: what each pixel is to show on screen, and what the transparent index
  // shows there (what lies beneath). With them the comparison is of what is shown: the
  // transparent index may stand for a pixel whose colour lies within the bound of what shows
  // beneath and an opaque index for a transparent pixel over such a colour, while a place
  // that is to show nothing still takes only the transparent index over nothing.
  const uint32_t* target = nullptr;
  const uint32_t* beneath = nullptr;
};

struct LzwOptions {
  int minCodeSize = 8;  // 2..8; every index must be below 1 << minCodeSize
  LzwReset reset = LzwReset::kWhenFull;
  bool endCode = true;  // false: the stream stops after the last pixel's code
  // Give up once the stream is past this many bytes (SIZE_MAX: never): a size compared
  // against a better one need not be finished. Output given up on is cut short.
  size_t giveUpAbove = std::numeric_limits<size_t>::max();
  // Optional, one per pixel: another index the pixel may take instead (the same index: no
  // choice), for pixels that look the same either way. Where the string being matched goes
  // on with it and not with the pixel's own, the stream takes it.
  const uint8_t* alternative = nullptr;
  // Optional, for trials of the same pixels: `progress` receives this stream's pace; with
  // `keepUpWith`, the stream gives up at a mark (from mark paceFrom on: the first stretches
  // say little) where it is more than paceMargin (parts per thousand) past that one's. A
  // stream that far behind seldom ends ahead: a quick guess, not a proof.
  LzwPace* progress = nullptr;
  const LzwPace* keepUpWith = nullptr;
  int paceMargin = 0;
  size_t paceFrom = 0;
  // 0: every code is the longest string the dictionary holds there. Above 0, once the
  // dictionary is full (kFrozen, kAdaptive), also up to this many shorter ones are weighed
  // and the one whose following code reaches furthest is written (the longest on a tie): a
  // shorter string can leave the next code a longer one. Each costs a walk of the dictionary.
  int lookahead = 0;
  // Optional: lossy coding (see LzwLossy): every code the longest string within the bound.
  // `alternative` and `lookahead` are not used with it.
  const LzwLossy* lossy = nullptr;
};

// The smallest minimum code size that can hold `highestIndex` (at least 2: GIF allows no less).
int MinCodeSizeFor(int highestIndex);

// Compresses `count` indices. With `out` the packed code stream (no sub-block lengths) is
// appended to it; the return value is its byte count in every case (a partly filled last
// byte counted). The stream starts with a clear code. A stream given up on (giveUpAbove)
// returns a count above that limit, not its whole size, and leaves unfinished output; one
// that fell behind keepUpWith returns SIZE_MAX.
// `clears`, when given, receives the number of clear codes written after the first (0: the
// dictionary never filled, and every reset rule writes the same stream, as far as it went).
size_t LzwCompress(const uint8_t* pixels, size_t count, const LzwOptions& options, std::vector<uint8_t>* out,
                   int* clears = nullptr);

// Rewrites a stream LzwCompress wrote (with its end code) so that every pixel index i reads
// map[i]: only the codes that stand for single indices change, and each keeps its width, so
// the size stays. Every index the stream holds must map below 1 << minCodeSize. `used`, when
// given, receives which indices the stream holds (with `out` null: only that). False when the
// stream ends before its end code.
bool LzwRemapIndices(const std::vector<uint8_t>& in, int minCodeSize, const uint8_t* map, std::vector<uint8_t>* out,
                     bool* used = nullptr);

// The `count` indices a stream LzwCompress wrote stands for, as a decoder reads them, into
// `pixels`; false when the stream is damaged or ends before them.
bool LzwDecode(const std::vector<uint8_t>& in, int minCodeSize, size_t count, std::vector<uint8_t>* pixels);

// Bytes the stream takes inside a file: the code size byte, the data cut into sub-blocks of
// at most 255 bytes with a length byte each, and the zero-length terminator.
inline size_t LzwFileBytes(size_t dataBytes) { return 1 + dataBytes + (dataBytes + 254) / 255 + 1; }

}  // namespace gifcodec
