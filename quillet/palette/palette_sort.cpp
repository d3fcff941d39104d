#include "quillet/palette/palette_sort.h"

#include "libs/imaging/colorspace.h"

#include <algorithm>
#include <array>

namespace palette {

namespace {

// The three comparison values of one colour for a key, most significant first.
using Chain = std::array<int, 3>;

Chain ChainOf(const platform::PALETTEENTRY& e, int key) {
  const int r = e.peRed, g = e.peGreen, b = e.peBlue;
  switch (key) {
    case kSortGreen: return {g, b, r};
    case kSortBlue: return {b, r, g};
    case kSortHue:
    case kSortSaturation:
    case kSortBrightness: {
      const uint8_t rgb[3] = {e.peRed, e.peGreen, e.peBlue};
      int32_t hsb[3] = {};
      i32ColorspaceConvert(hsb, rgb, 1, 2);
      int hue = hsb[0] & 0xFFFF;
      if (hue == kHueUndefined) hue = 0;
      const int sat = hsb[1] & 0xFF, bright = hsb[2] & 0xFF;
      if (key == kSortHue) return {hue, sat, bright};
      if (key == kSortSaturation) return {sat, bright, hue};
      return {bright, hue, sat};
    }
    default: return {r, g, b};
  }
}

}  // namespace

std::vector<size_t> SortOrder(const std::vector<platform::PALETTEENTRY>& colors, int key) {
  std::vector<std::pair<Chain, size_t>> keyed;
  keyed.reserve(colors.size());
  for (size_t i = 0; i < colors.size(); ++i) keyed.emplace_back(ChainOf(colors[i], key), i);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<size_t> order;
  order.reserve(keyed.size());
  for (const auto& k : keyed) order.push_back(k.second);
  return order;
}

void SortColors(std::vector<platform::PALETTEENTRY>& colors, int key) {
  const std::vector<size_t> order = SortOrder(colors, key);
  std::vector<platform::PALETTEENTRY> sorted;
  sorted.reserve(colors.size());
  for (size_t i : order) sorted.push_back(colors[i]);
  colors = std::move(sorted);
}

namespace {
// One channel of the ramp: c[0] = from, c[n-1] = to, and between them steps of diff / d with
// the remainder added (toward `to`) at every diff / rem-th step. C++ division truncates toward
// zero and the remainder takes the dividend's sign, which is the rule the ramp is defined by.
void RampChannel(std::vector<platform::PALETTEENTRY>& out, uint8_t platform::PALETTEENTRY::*channel) {
  const int n = int(out.size());
  const int from = out.front().*channel, to = out.back().*channel;
  const int d = n - 2;
  const int diff = to - from, step = diff / d, rem = diff % d;
  const int every = rem != 0 ? diff / rem : 0;
  int v = from;
  for (int i = 1; i <= n - 2; ++i) {
    v += step;
    if (every != 0 && i % every == 0) v = rem > 0 ? std::min(v + 1, to) : std::max(v - 1, to);
    out[size_t(i)].*channel = uint8_t(v);
  }
}
}  // namespace

std::vector<platform::PALETTEENTRY> GradientRamp(platform::PALETTEENTRY from, platform::PALETTEENTRY to, int n) {
  if (n <= 0) return {};
  if (n == 1) return {from};
  std::vector<platform::PALETTEENTRY> out(static_cast<size_t>(n));
  out.front() = {from.peRed, from.peGreen, from.peBlue, 0};
  out.back() = {to.peRed, to.peGreen, to.peBlue, 0};
  if (n > 2)
    for (auto channel :
         {&platform::PALETTEENTRY::peRed, &platform::PALETTEENTRY::peGreen, &platform::PALETTEENTRY::peBlue})
      RampChannel(out, channel);
  return out;
}

}  // namespace palette
