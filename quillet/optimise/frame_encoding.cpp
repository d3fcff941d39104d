/*
 * Compresses a frame's palette indices with LZW, either to learn how many bytes they take or to
 * keep the code stream. Both public functions put the rows in file order first and then call
 * Smallest, which runs the encoder once and, where the rule allows, twice more with other reset
 * policies. Sizing passes no output vector and may stop at a limit; encoding passes a vector and
 * no limit.
 */
#include "quillet/optimise/frame_encoding.h"

#include "libs/gifcodec/lzw_encoder.h"

#include <algorithm>
#include <cstring>

namespace optimise {

namespace {

// The rows in the order the file stores them.
const uint8_t* FileOrder(const uint8_t* pixels, int width, int height, bool interlaced, std::vector<uint8_t>& scratch) {
  // The result is either the caller's own buffer or a pointer into `scratch`, so `scratch` must
  // outlive its use.
  if (!interlaced) return pixels;
  // GIF interlacing stores every eighth row first, then fills the gaps. With a height of 10 the
  // order is 0 8, 4, 2 6, 1 3 5 7 9.
  static const int kStart[4] = {0, 4, 2, 1};
  static const int kStep[4] = {8, 8, 4, 2};
  scratch.resize(size_t(width) * size_t(height));
  uint8_t* to = scratch.data();
  for (int pass = 0; pass < 4; ++pass)
    for (int y = kStart[pass]; y < height; y += kStep[pass], to += width)
      std::memcpy(to, pixels + size_t(y) * size_t(width), size_t(width));
  return scratch.data();
}

// The first rule, then (when the dictionary filled and the rule allows) the frozen and
// adaptive ones, keeping the smallest; with `out` its data is left there.
size_t Smallest(const uint8_t* px, size_t count, const EncodeRule& rule, int* minCodeSize, std::vector<uint8_t>* out,
                size_t giveUpAbove = SIZE_MAX, const uint8_t* alternative = nullptr) {
  int highest = count ? *std::max_element(px, px + count) : 0;
  // The encoder may write either index for a pixel, so the code size has to cover the larger of
  // both.
  if (alternative && count) highest = std::max<int>(highest, *std::max_element(alternative, alternative + count));
  gifsa::LzwOptions options;
  options.alternative = alternative;
  options.minCodeSize = *minCodeSize = gifsa::MinCodeSizeFor(highest);
  options.reset = rule.compatible ? gifsa::LzwReset::kEager : gifsa::LzwReset::kWhenFull;
  options.giveUpAbove = giveUpAbove;
  int clears = 0;
  if (out) out->clear();
  size_t best = gifsa::LzwCompress(px, count, options, out, &clears);
  // Without a clear the reset policy never came into play, so other policies have nothing to
  // improve.
  if (rule.compatible || !rule.bothResets || clears == 0) return best;
  std::vector<uint8_t> other;
  for (gifsa::LzwReset reset : {gifsa::LzwReset::kFrozen, gifsa::LzwReset::kAdaptive}) {
    options.reset = reset;
    // The best size so far is the limit, so a losing attempt can stop early; on a tie the earlier
    // result stays.
    options.giveUpAbove = best;
    other.clear();
    const size_t bytes = gifsa::LzwCompress(px, count, options, out ? &other : nullptr);
    if (bytes < best) {
      best = bytes;
      if (out) out->swap(other);
    }
  }
  return best;
}

}  // namespace

size_t ImageFileBytes(const uint8_t* pixels, int width, int height, bool interlaced, const EncodeRule& rule,
                      size_t giveUpAbove) {
  std::vector<uint8_t> scratch;
  const size_t count = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
  int minCodeSize = 0;
  // The file's framing only grows with the data: a limit on the whole is one on the data.
  return gifsa::LzwFileBytes(
      Smallest(FileOrder(pixels, width, height, interlaced, scratch), count, rule, &minCodeSize, nullptr, giveUpAbove));
}

void EncodeImage(const uint8_t* pixels, int width, int height, bool interlaced, const EncodeRule& rule,
                 EncodedImage* out, const uint8_t* alternative) {
  std::vector<uint8_t> scratch, scratchAlternative;
  const size_t count = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
  const uint8_t* px = FileOrder(pixels, width, height, interlaced, scratch);
  // The alternatives go through the same reordering, or they would no longer line up with their
  // pixels.
  const uint8_t* alt = alternative ? FileOrder(alternative, width, height, interlaced, scratchAlternative) : nullptr;
  Smallest(px, count, rule, &out->minCodeSize, &out->data, SIZE_MAX, alt);
}

}  // namespace optimise
