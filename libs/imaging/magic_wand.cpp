#include "libs/imaging/magic_wand.h"

#include "libs/imaging/buffers.h"
#include "libs/imaging/cpalette.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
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

// The work map: one byte per pixel, kOpen = similar and not taken yet, kTaken = selected,
// 0 = not similar. Runs are searched eight bytes at a time on bit 0 (set only for kOpen).
constexpr uint8_t kOpen = 1;
constexpr uint8_t kTaken = 2;
constexpr uint64_t kLowBits = 0x0101010101010101ull;

// First index in [from, to) that is open (want = true) or not open (want = false), or `to`.
int FindRun(const uint8_t* p, int from, int to, bool want) {
  int x = from;
  for (; x < to && (x & 7); ++x)
    if ((p[x] == kOpen) == want) return x;
  for (; x + 8 <= to; x += 8) {
    uint64_t word;
    std::memcpy(&word, p + x, 8);
    const uint64_t hits = (want ? word : ~word) & kLowBits;
    if (hits) return x + __builtin_ctzll(hits) / 8;  // little-endian: the lowest byte first
  }
  for (; x < to; ++x)
    if ((p[x] == kOpen) == want) return x;
  return to;
}

// Scanline flood fill from seed over the work map; returns the bounding box of what it took.
PixelBox FloodFill(uint8_t* work, int w, int h, ZPoint seed) {
  PixelBox box{seed.x, seed.y, seed.x + 1, seed.y + 1};
  std::vector<Seed> todo;
  todo.push_back({seed.y, seed.x});
  while (!todo.empty()) {
    const Seed s = todo.back();
    todo.pop_back();
    uint8_t* row = &work[size_t(s.y) * size_t(w)];
    if (row[s.x] != kOpen) continue;
    // Grow the run left and right from the seed.
    int left = s.x;
    while (left > 0 && row[left - 1] == kOpen) --left;
    const int right = FindRun(row, s.x, w, false);  // exclusive
    std::memset(row + left, kTaken, size_t(right - left));
    box.left = std::min(box.left, left);
    box.right = std::max(box.right, right);
    box.top = std::min(box.top, s.y);
    box.bottom = std::max(box.bottom, s.y + 1);
    // Each run of open pixels next to this one, above and below, is one new seed.
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= h) continue;
      const uint8_t* next = &work[size_t(ny) * size_t(w)];
      for (int x = FindRun(next, left, right, true); x < right; x = FindRun(next, x, right, true)) {
        todo.push_back({ny, x});
        x = FindRun(next, x, right, false);
      }
    }
  }
  return box;
}

}  // namespace

int sel32Init(int, int, int, int) { return 1; }

int sel32MagicWandMakeMask(SEL32MASK* mask, int /*mode*/, int /*flags*/, ZPoint seed, int, PixelBox, int, int, int, int,
                           int tolerance, int, HBUF32 source, const platform::CPalette* palette, int) {
  if (!mask) return 0;
  int w = 0, h = 0, bpp = 0;
  if (!buf32GetInfo(source, &w, &h, &bpp) || bpp != 8) return 0;
  if (seed.x < 0 || seed.y < 0 || seed.x >= w || seed.y >= h) return 0;
  uint8_t* px = nullptr;
  if (!buf32Lock(source, 3, &px)) return 0;
  tolerance = std::clamp(tolerance, 0, 255);
  const auto similar = SimilarIndices(px[size_t(seed.y) * size_t(w) + size_t(seed.x)], tolerance, palette);
  // Every byte is written below, so the map is not zero-filled first.
  const size_t count = size_t(w) * size_t(h);
  std::unique_ptr<uint8_t[]> work(new (std::nothrow) uint8_t[count]);
  if (!work) {
    buf32Unlock(source);
    return 0;
  }
  const uint8_t seedIndex = px[size_t(seed.y) * size_t(w) + size_t(seed.x)];
  if (std::count(similar.begin(), similar.end(), 1) == 1) {
    // Only the seed's own index: a plain compare, which vectorises (the usual case).
    for (size_t i = 0; i < count; ++i) work[i] = px[i] == seedIndex ? kOpen : 0;
  } else {
    for (size_t i = 0; i < count; ++i) work[i] = similar[px[i]] ? kOpen : 0;
  }
  buf32Unlock(source);
  const PixelBox box = FloodFill(work.get(), w, h, seed);

  HBUF32 out = 0;
  uint8_t* dst = nullptr;
  if (!buf32Alloc(&out, 8, box.Width(), box.Height(), 2, 0)) return 0;
  buf32Lock(out, 3, &dst);
  for (int y = box.top; y < box.bottom; ++y) {
    const uint8_t* src = &work[size_t(y) * size_t(w) + size_t(box.left)];
    uint8_t* out = dst + size_t(y - box.top) * size_t(box.Width());
    for (int x = 0; x < box.Width(); ++x) out[x] = src[x] >> 1;  // kTaken -> 1, the rest -> 0
  }
  buf32Unlock(out);
  mask->maskBuffer = out;
  mask->maskLeft = box.left;
  mask->maskTop = box.top;
  mask->maskRight = box.right;
  mask->maskBottom = box.bottom;
  return 1;
}

namespace imaging {

bool MakeMagicWandMask(const MagicWandRequest& r, SEL32MASK& mask) {
  const ZPoint p = r.seed;
  return sel32MagicWandMakeMask(&mask, 1, 0, p, 0, {p.x, p.y, p.x, p.y}, p.x, p.y, 1, 0, r.tolerance, 0, r.source,
                                r.palette, 0) != 0;
}

}  // namespace imaging
