#pragma once
// A frame's image data as our own LZW writes it, and the bytes that takes in the file.
#include "libs/gifcodec/lzw_encoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace optimize {

struct EncodedImage {
  int minCodeSize = 2;
  int highestIndex = 0;           // the largest index the data may hold
  bool dictionaryFilled = false;  // false: every reset rule writes this same stream
  std::vector<uint8_t> data;      // the code stream, no sub-block framing
};

struct EncodeRule {
  bool compatible = false;  // never frozen; eager clears
  bool bothResets = true;   // false: only reset-when-full is tried (a quicker size)
  int lookahead = 0;        // shorter strings weighed in a full dictionary (gifcodec::LzwOptions)
  const gifcodec::LzwLossy* lossy = nullptr;  // lossy coding (colours, bound), or none
};

// The lookahead an effort (1..3) affords. On the development set and the corpus's animations
// (lossless, effort 2) one shorter string saves 0.45% of the bytes for 4-6% more time, eight
// save 0.65% for 15% more, any number no more than eight for 40% more. At effort 3, where every
// candidate tries the rules that freeze, eight save 0.7% for 40% more time.
inline int LookaheadFor(int effort) { return effort >= 3 ? 8 : effort == 2 ? 1 : 0; }

// The quick guess below the costliest effort: a trial falls out once, past the first quarter
// of the frame, it is 2% behind the best so far. On the development set that is nearly
// always a loser, and it saves most of the losers' time.
struct QuickPace {
  static constexpr int kMargin = 20;  // parts per thousand
  static constexpr size_t kMarks = 32, kFrom = kMarks / 4;
  static size_t Step(size_t pixels) { return std::max<size_t>(pixels / kMarks, 1024); }
};

// The squared RGB distance a pixel may stray by at a lossy level (0..200): the distance grows
// with the level, about 29 levels of one channel at 80 and 72 at 200. At 80 the corpus's
// animations and small real-world ones come to about gifsicle --lossy=80's mean PSNR.
inline int LossyBound(int level) {
  const int l = std::clamp(level, 0, 200);
  return l * l * 13 / 100;
}

// A frame's indices to encode, row by row.
struct FrameIndices {
  const uint8_t* pixels = nullptr;
  // Null: none; else one per pixel, another index that pixel may be written as (see
  // gifcodec::LzwOptions::alternative).
  const uint8_t* alternative = nullptr;
  int width = 0, height = 0;
  bool interlaced = false;  // rows are taken in file order: the interlace passes
};

// The image data of the frame's indices as the file holds it (code size byte, sub-blocks,
// terminator), at the smallest code size its largest index allows and the better reset rule.
void EncodeImage(const FrameIndices& frame, const EncodeRule& rule, EncodedImage* out);

// For trials of one frame's candidates: the pace of the best so far to keep up with, and
// where this one's goes (see gifcodec::LzwOptions). In EncodeImageWithin only the first reset
// rule keeps pace.
struct TrialPace {
  const gifcodec::LzwPace* keepUpWith = nullptr;
  gifcodec::LzwPace* progress = nullptr;
  int margin = 0;   // parts per thousand
  size_t from = 0;  // the first mark compared
};

// EncodeImage that gives up past `giveUpAbove` file bytes, or when it falls behind the pace,
// for trials whose winner is kept as written. Returns the bytes in the file; past the limit
// `out` holds no usable data.
size_t EncodeImageWithin(const FrameIndices& frame, const EncodeRule& rule, size_t giveUpAbove, EncodedImage* out,
                         const TrialPace& pace = {});

// `image`, made by EncodeImageWithin from the same pixels with only the reset-when-full rule
// (bothResets false), becomes the smallest of the three rules (or stays, for a compatible
// stream). With pace.keepUpWith (the pace `image` was made at) the other rules fall out once
// clearly behind. With `threads` above 1 the rules are made side by side and judged
// afterwards: the same stream, sooner, for more work. Returns its bytes in the file.
size_t TryOtherResets(const FrameIndices& frame, const EncodeRule& rule, EncodedImage* image,
                      const TrialPace& pace = {}, int threads = 1);

}  // namespace optimize
