#include "quillet/optimize/frame_encoding.h"

#include "libs/gifcodec/interlace.h"
#include "libs/gifcodec/lzw_encoder.h"
#include "quillet/optimize/side_by_side.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace optimize {

namespace {

// The rows in the order the file stores them.
const uint8_t* FileOrder(const uint8_t* pixels, int width, int height, bool interlaced, std::vector<uint8_t>& scratch) {
  if (!interlaced) return pixels;
  scratch.resize(size_t(width) * size_t(height));
  uint8_t* to = scratch.data();
  gifcodec::ForEachFileRow(height, true, [&](int y) {
    std::memcpy(to, pixels + size_t(y) * size_t(width), size_t(width));
    to += width;
    return true;
  });
  return scratch.data();
}

// The highest index a stream of `px` (or, where given, `alternative`) may write.
int HighestIndex(const uint8_t* px, const uint8_t* alternative, size_t count) {
  int highest = count ? *std::max_element(px, px + count) : 0;
  if (alternative && count) highest = std::max<int>(highest, *std::max_element(alternative, alternative + count));
  return highest;
}

// The adaptive and frozen dictionaries, each within the size of the best so far (and, with
// `pace`, keeping up with it); a smaller one replaces `best` (and, with `out`, its data).
// The adaptive rule writes the frozen one's stream until its first clear code: without one,
// the frozen stream is the same, not tried.
void OtherResets(const uint8_t* px, size_t count, gifcodec::LzwOptions options, std::vector<uint8_t>* out,
                 size_t giveUpAbove, size_t* best, const TrialPace& pace = {}) {
  gifcodec::LzwPace leader, mine;
  if (pace.keepUpWith) leader = *pace.keepUpWith;
  mine.step = leader.step;
  options.keepUpWith = pace.keepUpWith ? &leader : nullptr;
  options.progress = pace.keepUpWith ? &mine : nullptr;
  options.paceMargin = pace.margin;
  options.paceFrom = pace.from;
  std::vector<uint8_t> other;
  for (gifcodec::LzwReset reset : {gifcodec::LzwReset::kAdaptive, gifcodec::LzwReset::kFrozen}) {
    options.reset = reset;
    options.giveUpAbove = std::min(*best, giveUpAbove);
    other.clear();
    int clears = 0;
    const size_t bytes = gifcodec::LzwCompress(px, count, options, out ? &other : nullptr, &clears);
    if (bytes < *best) {
      *best = bytes;
      if (out) out->swap(other);
      leader.bits.swap(mine.bits);
    }
    if (clears == 0) break;
  }
}

// OtherResets with the two rules made in full side by side, then judged as OtherResets
// judges them one after the other (the limit and the pace each would have had to keep up
// with), so the stream kept is the same.
void OtherResetsSideBySide(const uint8_t* px, size_t count, gifcodec::LzwOptions options, std::vector<uint8_t>* out,
                           size_t* best, const TrialPace& pace) {
  struct Stream {
    gifcodec::LzwReset reset = gifcodec::LzwReset::kAdaptive;
    std::vector<uint8_t> data;
    gifcodec::LzwPace marks;
    size_t bytes = 0;
    int clears = 0;
  };
  Stream streams[2];
  streams[0].reset = gifcodec::LzwReset::kAdaptive;
  streams[1].reset = gifcodec::LzwReset::kFrozen;
  const size_t step = pace.keepUpWith ? pace.keepUpWith->step : 0;
  SideBySide(std::size(streams), 2, [&](size_t n) {
    Stream& s = streams[n];
    gifcodec::LzwOptions o = options;
    o.reset = s.reset;
    o.giveUpAbove = SIZE_MAX;
    o.keepUpWith = nullptr;
    s.marks.step = step;
    o.progress = step ? &s.marks : nullptr;
    s.bytes = gifcodec::LzwCompress(px, count, o, out ? &s.data : nullptr, &s.clears);
  });
  const gifcodec::LzwPace* leader = pace.keepUpWith;
  for (Stream& s : streams) {
    const bool behind = leader && gifcodec::FallsBehind(s.marks, *leader, pace.margin, pace.from);
    if (s.bytes < *best && !behind) {
      *best = s.bytes;
      if (out) out->swap(s.data);
      leader = leader ? &s.marks : nullptr;
    }
    if (s.clears == 0) break;
  }
}

gifcodec::LzwOptions FirstRule(const EncodeRule& rule, int highest, const uint8_t* alternative, size_t giveUpAbove) {
  gifcodec::LzwOptions options;
  options.alternative = alternative;
  options.minCodeSize = gifcodec::MinCodeSizeFor(highest);
  options.reset = rule.compatible ? gifcodec::LzwReset::kEager : gifcodec::LzwReset::kWhenFull;
  options.giveUpAbove = giveUpAbove;
  options.lookahead = rule.lookahead;
  options.lossy = rule.lossy;
  return options;
}

// The first rule, then (when the dictionary filled and the rule allows) the frozen and
// adaptive ones, keeping the smallest; with `out` its data is left there. A stream given up
// on before its first clear code would be given up on by the other rules too: they write
// the same codes until then.
size_t Smallest(const uint8_t* px, size_t count, const EncodeRule& rule, EncodedImage* out,
                size_t giveUpAbove = SIZE_MAX, const uint8_t* alternative = nullptr, const TrialPace& pace = {}) {
  const int highest = HighestIndex(px, alternative, count);
  gifcodec::LzwOptions options = FirstRule(rule, highest, alternative, giveUpAbove);
  options.keepUpWith = pace.keepUpWith;
  options.progress = pace.progress;
  options.paceMargin = pace.margin;
  options.paceFrom = pace.from;
  std::vector<uint8_t>* data = out ? &out->data : nullptr;
  int clears = 0;
  if (data) data->clear();
  size_t best = gifcodec::LzwCompress(px, count, options, data, &clears);
  if (out) {
    out->minCodeSize = options.minCodeSize;
    out->highestIndex = highest;
    out->dictionaryFilled = clears > 0;
  }
  if (rule.compatible || !rule.bothResets || clears == 0 || best == SIZE_MAX) return best;
  OtherResets(px, count, options, data, giveUpAbove, &best);
  return best;
}

}  // namespace

void EncodeImage(const FrameIndices& frame, const EncodeRule& rule, EncodedImage* out) {
  EncodeImageWithin(frame, rule, SIZE_MAX, out);
}

size_t EncodeImageWithin(const FrameIndices& frame, const EncodeRule& rule, size_t giveUpAbove, EncodedImage* out,
                         const TrialPace& pace) {
  const auto [pixels, alternative, width, height, interlaced] = frame;
  std::vector<uint8_t> scratch, scratchAlternative;
  const size_t count = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
  const uint8_t* px = FileOrder(pixels, width, height, interlaced, scratch);
  const uint8_t* alt = alternative ? FileOrder(alternative, width, height, interlaced, scratchAlternative) : nullptr;
  const size_t bytes = Smallest(px, count, rule, out, giveUpAbove, alt, pace);
  return bytes == SIZE_MAX ? SIZE_MAX : gifcodec::LzwFileBytes(bytes);
}

size_t TryOtherResets(const FrameIndices& frame, const EncodeRule& rule, EncodedImage* image, const TrialPace& pace,
                      int threads) {
  size_t best = image->data.size();
  if (rule.compatible || !image->dictionaryFilled) return gifcodec::LzwFileBytes(best);
  const auto [pixels, alternative, width, height, interlaced] = frame;
  std::vector<uint8_t> scratch, scratchAlternative;
  const size_t count = size_t(std::max(width, 0)) * size_t(std::max(height, 0));
  const uint8_t* px = FileOrder(pixels, width, height, interlaced, scratch);
  const uint8_t* alt = alternative ? FileOrder(alternative, width, height, interlaced, scratchAlternative) : nullptr;
  const gifcodec::LzwOptions options = FirstRule(rule, image->highestIndex, alt, SIZE_MAX);
  if (threads > 1) OtherResetsSideBySide(px, count, options, &image->data, &best, pace);
  else OtherResets(px, count, options, &image->data, SIZE_MAX, &best, pace);
  return gifcodec::LzwFileBytes(best);
}

}  // namespace optimize
