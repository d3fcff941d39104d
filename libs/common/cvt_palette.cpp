/*
 * Builds a fixed palette in two steps: a plain entry list is chosen by colour count and variant,
 * then optionally sorted and handed to a CPalette. An empty list stands for an unsupported count
 * and becomes a null result, as does a failed CreatePalette.
 */
#include "libs/common/cvt_palette.h"

#include <algorithm>
#include <vector>

using platform::PALETTEENTRY;

namespace common {
namespace {

// Needs at least two levels, because it divides by levels - 1. The division truncates: step 1 of 8
// is 255 / 7 = 36, while the last step is exactly 255.
uint8_t Level(int i, int levels) { return uint8_t(i * 255 / (levels - 1)); }

std::vector<PALETTEENTRY> Vga16() {
  static const uint8_t kRgb[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                      {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                      {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                      {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
  std::vector<PALETTEENTRY> out;
  for (const auto& c : kRgb) out.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
  return out;
}

std::vector<PALETTEENTRY> Greys(int n) {
  std::vector<PALETTEENTRY> out;
  for (int i = 0; i < n; ++i) out.push_back(PALETTEENTRY{Level(i, n), Level(i, n), Level(i, n), 0});
  return out;
}

std::vector<PALETTEENTRY> Cube(int reds, int greens, int blues) {
  std::vector<PALETTEENTRY> out;
  for (int r = 0; r < reds; ++r)
    for (int g = 0; g < greens; ++g)
      for (int b = 0; b < blues; ++b) out.push_back(PALETTEENTRY{Level(r, reds), Level(g, greens), Level(b, blues), 0});
  return out;
}

std::vector<PALETTEENTRY> Make(int colors, int variant) {
  std::vector<PALETTEENTRY> out;
  switch (colors) {
    case 16: return Vga16();
    case 32:
      out = Vga16();
      for (const auto& g : Greys(16)) out.push_back(g);
      return out;
    case 64: return Cube(4, 4, 4);
    case 128: return Cube(8, 4, 4);
    case 216: return Cube(6, 6, 6);
    case 256:
      // Any variant other than 7 and 8 falls through to the cube with greys, 216 + 40 = 256
      // entries.
      if (variant == 7) return Cube(8, 8, 4);
      if (variant == 8) return Greys(256);
      out = Cube(6, 6, 6);
      // 40 greys between black and white (the cube already has both ends).
      for (int i = 0; i < 40; ++i) {
        // Dividing by 41 leaves out both ends: the first grey is 6, the last 40 * 255 / 41 = 248.
        const uint8_t v = uint8_t((i + 1) * 255 / 41);
        out.push_back(PALETTEENTRY{v, v, v, 0});
      }
      return out;
    default: return out;
  }
}

// The weights add up to 1000 and the sum is left undivided, since it only serves for comparing;
// white gives 255000.
int Brightness(const PALETTEENTRY& c) { return 299 * c.peRed + 587 * c.peGreen + 114 * c.peBlue; }

}  // namespace

std::unique_ptr<platform::CPalette> cvt32CreatePalette(int colors, int variant, int smooth, int /*flag*/) {
  std::vector<PALETTEENTRY> entries = Make(colors, variant);
  if (entries.empty()) return nullptr;
  if (smooth) {
    // Sorting moves entries, so index formulas such as 16r + 4g + b no longer hold afterwards.
    // Stability keeps equally bright entries in table order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const PALETTEENTRY& a, const PALETTEENTRY& b) { return Brightness(a) < Brightness(b); });
  }
  auto palette = std::make_unique<platform::CPalette>();
  if (!palette->CreatePalette(entries)) return nullptr;
  return palette;
}

}  // namespace common
