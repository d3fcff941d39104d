#include "quillet/optimize/global_order.h"

#include "libs/gifcodec/lzw_encoder.h"
#include "quillet/optimize/frame_encoding.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace optimize {

namespace {

struct FrameUse {
  size_t frame = 0;
  std::array<bool, 256> used{};  // indices its data holds
  int count = 0;
};

// The new index of each old one: the colours of the frames that use the fewest first, in
// the order those frames come; the rest after them, in their order. Only the table's own
// `count` entries move.
std::array<uint8_t, 256> OrderByUse(std::vector<FrameUse> uses, int count) {
  std::stable_sort(uses.begin(), uses.end(), [](const FrameUse& a, const FrameUse& b) { return a.count < b.count; });
  std::array<int, 256> order;
  order.fill(-1);
  int next = 0;
  for (const FrameUse& u : uses)
    for (int i = 0; i < count; ++i)
      if (u.used[size_t(i)] && order[size_t(i)] < 0) order[size_t(i)] = next++;
  for (int i = 0; i < count; ++i)
    if (order[size_t(i)] < 0) order[size_t(i)] = next++;
  std::array<uint8_t, 256> map;
  for (int i = 0; i < 256; ++i) map[size_t(i)] = uint8_t(i < count ? order[size_t(i)] : i);
  return map;
}

}  // namespace

bool OrderGlobalByUse(std::vector<FrameRecord>& frames, FinalPalette& global, const OptimizerOptions& options) {
  const EncodeRule rule{options.compatible, true, LookaheadFor(options.effort)};
  std::vector<FrameUse> uses;
  for (size_t k = 0; k < frames.size(); ++k) {
    FrameRecord& f = frames[k];
    if (f.dropped || f.localTableFlag || !f.HasPixels()) continue;
    if (!f.hasEncoded) {  // as the writer would make it
      if (!f.Hold()) return false;
      EncodeImage({.pixels = f.pixels.data(), .width = f.width, .height = f.height, .interlaced = f.interlaced != 0},
                  rule, &f.encoded);
      f.hasEncoded = true;
      f.Release();
    }
    FrameUse u;
    u.frame = k;
    bool used[256] = {};
    if (!gifcodec::LzwRemapIndices(f.encoded.data, f.encoded.minCodeSize, nullptr, nullptr, used)) return true;
    for (int i = 0; i < 256; ++i) {
      u.used[size_t(i)] = used[i];
      u.count += used[i] ? 1 : 0;
      if (used[i] && i >= global.count) return true;  // past the table: left as it is
    }
    uses.push_back(u);
  }
  if (uses.empty()) return true;
  const std::array<uint8_t, 256> map = OrderByUse(uses, global.count);
  bool moves = false;
  for (int i = 0; i < global.count; ++i) moves = moves || map[size_t(i)] != i;
  if (!moves) return true;

  // Each frame's data in the new order, and the bytes that saves or costs. The reordered
  // pixels are made again for the frames that keep them (a stream remapped code for code
  // needs none), so that no more than one frame's are held at a time.
  std::vector<EncodedImage> remade(uses.size());
  std::vector<uint8_t> pixels;
  long long saved = 0;
  for (size_t u = 0; u < uses.size(); ++u) {
    FrameRecord& f = frames[uses[u].frame];
    int highest = 0;
    for (int i = 0; i < 256; ++i)
      if (uses[u].used[size_t(i)]) highest = std::max(highest, int(map[size_t(i)]));
    const size_t before = gifcodec::LzwFileBytes(f.encoded.data.size());
    EncodedImage& image = remade[u];
    size_t after = SIZE_MAX;
    if (gifcodec::MinCodeSizeFor(highest) <= f.encoded.minCodeSize) {
      // Code for code at the same widths: the same size, the alternatives' gains kept.
      image.minCodeSize = f.encoded.minCodeSize;
      image.dictionaryFilled = f.encoded.dictionaryFilled;
      if (!gifcodec::LzwRemapIndices(f.encoded.data, f.encoded.minCodeSize, map.data(), &image.data)) return true;
      image.highestIndex = highest;
      after = before;
    }
    if (gifcodec::MinCodeSizeFor(highest) != f.encoded.minCodeSize) {
      if (!f.Hold()) return false;
      pixels.resize(f.pixels.size());
      for (size_t i = 0; i < f.pixels.size(); ++i) pixels[i] = map[f.pixels[i]];
      f.Release();
      EncodedImage other;
      const FrameIndices reordered{
          .pixels = pixels.data(), .width = f.width, .height = f.height, .interlaced = f.interlaced != 0};
      const size_t bytes = EncodeImageWithin(reordered, rule, after == SIZE_MAX ? SIZE_MAX : after - 1, &other);
      if (bytes < after) {
        after = bytes;
        image = std::move(other);
      }
    }
    if (after == SIZE_MAX) return true;
    saved += (long long)before - (long long)after;
  }
  if (saved <= 0) return true;

  std::array<PALETTEENTRY, 256> entries = global.entries;
  for (int i = 0; i < global.count; ++i) entries[map[size_t(i)]] = global.entries[size_t(i)];
  global.entries = entries;
  for (size_t u = 0; u < uses.size(); ++u) {
    FrameRecord& f = frames[uses[u].frame];
    if (!f.Hold()) return false;
    for (uint8_t& p : f.pixels) p = map[p];
    if (!f.Store()) return false;
    f.encoded = std::move(remade[u]);
    if (f.transparencyFlag && f.transparentIndex >= 0) f.transparentIndex = map[size_t(f.transparentIndex)];
  }
  return true;
}

}  // namespace optimize
