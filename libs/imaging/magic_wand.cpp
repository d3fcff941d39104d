#include "libs/imaging/magic_wand.h"

#include "libs/imaging/buffers.h"
#include "libs/platform/cpalette.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Which of the 256 indices count as similar to the seed's index.
std::array<uint8_t, 256> SimilarIndices(int seedIndex, int tolerance, const platform::CPalette* palette) {
  std::array<uint8_t, 256> similar{};
  similar[size_t(seedIndex)] = 1;
  const int count = palette ? palette->GetEntryCount() : 0;
  if (seedIndex >= count) return similar;
  const platform::PALETTEENTRY& s = palette->Entries()[size_t(seedIndex)];
  for (int i = 0; i < count; ++i) {
    const platform::PALETTEENTRY& e = palette->Entries()[size_t(i)];
    if (std::abs(e.peRed - s.peRed) <= tolerance && std::abs(e.peGreen - s.peGreen) <= tolerance &&
        std::abs(e.peBlue - s.peBlue) <= tolerance)
      similar[size_t(i)] = 1;
  }
  return similar;
}

struct Seed {
  int y, x;  // a pixel from which a run is grown
};

// Scanline flood fill: marks `selected` (width × height) and returns the bounding box.
ZRect FloodFill(const uint8_t* px, int w, int h, ZPoint seed, const std::array<uint8_t, 256>& similar,
                std::vector<uint8_t>& selected) {
  ZRect box{seed.x, seed.y, seed.x + 1, seed.y + 1};
  auto fits = [&](int x, int y) {
    const size_t i = size_t(y) * size_t(w) + size_t(x);
    return !selected[i] && similar[px[i]];
  };
  std::vector<Seed> todo;
  todo.push_back({seed.y, seed.x});
  while (!todo.empty()) {
    Seed s = todo.back();
    todo.pop_back();
    const int x = s.x;
    if (!fits(x, s.y)) continue;
    // Grow the run left and right from its start.
    int left = x;
    while (left > 0 && fits(left - 1, s.y)) --left;
    int right = x;
    while (right + 1 < w && fits(right + 1, s.y)) ++right;
    std::memset(&selected[size_t(s.y) * size_t(w) + size_t(left)], 1, size_t(right - left + 1));
    box.left = std::min(box.left, left);
    box.right = std::max(box.right, right + 1);
    box.top = std::min(box.top, s.y);
    box.bottom = std::max(box.bottom, s.y + 1);
    // Each run of fitting pixels next to this one, above and below, is one new seed.
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= h) continue;
      for (int nx = left; nx <= right; ++nx) {
        if (!fits(nx, ny)) continue;
        todo.push_back({ny, nx});
        while (nx + 1 <= right && fits(nx + 1, ny)) ++nx;
      }
    }
  }
  return box;
}

}  // namespace

int sel32Init(int, int, int, int) { return 1; }

int sel32MagicWandMakeMask(SEL32MASK* mask, int /*mode*/, int /*flags*/, ZPoint seed, int, ZRect, int, int, int,
                           int, int tolerance, int, HBUF32 source, const platform::CPalette* palette, int) {
  if (!mask) return 0;
  int w = 0, h = 0, bpp = 0;
  if (!buf32GetInfo(source, &w, &h, &bpp) || bpp != 8) return 0;
  if (seed.x < 0 || seed.y < 0 || seed.x >= w || seed.y >= h) return 0;
  uint8_t* px = nullptr;
  if (!buf32Lock(source, 3, &px)) return 0;
  tolerance = std::clamp(tolerance, 0, 255);
  const auto similar = SimilarIndices(px[size_t(seed.y) * size_t(w) + size_t(seed.x)], tolerance, palette);
  std::vector<uint8_t> selected;
  try {
    selected.assign(size_t(w) * size_t(h), 0);
  } catch (const std::bad_alloc&) {
    buf32Unlock(source);
    return 0;
  }
  const ZRect box = FloodFill(px, w, h, seed, similar, selected);
  buf32Unlock(source);

  HBUF32 out = 0;
  uint8_t* dst = nullptr;
  if (!buf32Alloc(&out, 8, box.Width(), box.Height(), 2, 0)) return 0;
  buf32Lock(out, 3, &dst);
  for (int y = box.top; y < box.bottom; ++y)
    std::memcpy(dst + size_t(y - box.top) * size_t(box.Width()),
                &selected[size_t(y) * size_t(w) + size_t(box.left)], size_t(box.Width()));
  buf32Unlock(out);
  mask->maskBuffer = out;
  mask->maskLeft = box.left;
  mask->maskTop = box.top;
  mask->maskRight = box.right;
  mask->maskBottom = box.bottom;
  return 1;
}
