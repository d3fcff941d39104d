/*
 * Checks the handle-based pixel buffers and the magic wand that works on them. A buffer is
 * allocated, locked to reach its bytes, unlocked and freed. The wand starts at a seed pixel,
 * selects the connected pixels whose palette colour is close enough, and returns a mask that
 * covers only their bounding rectangle. The helpers turn rows of digits into palette indices and
 * the mask back into text.
 */
#include "libs/imaging/buffers.h"
#include "libs/imaging/cpalette.h"
#include "libs/imaging/magic_wand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

TEST(Buffers, AllocLockFreeAndRefusals) {
  // Compared with the count at the start rather than with 0, so buffers held elsewhere do not
  // matter.
  const int live = buf32LiveCount();
  HBUF32 h = 0;
  ASSERT_TRUE(buf32Alloc(&h, 8, 5, 3, 2, 0));
  uint8_t* px = nullptr;
  ASSERT_TRUE(buf32Lock(h, 3, &px));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(px[i], 0) << "not zero-filled";
  px[14] = 9;
  EXPECT_TRUE(buf32Unlock(h));
  EXPECT_TRUE(buf32Free(h));
  EXPECT_FALSE(buf32Lock(h, 3, &px)) << "freed handle still locks";
  EXPECT_EQ(buf32LiveCount(), live);

  EXPECT_FALSE(buf32Alloc(&h, 8, 0, 3, 2, 0));
  EXPECT_FALSE(buf32Alloc(&h, 16, 4, 4, 2, 0));
  // 65535 × 65535 × 3 does not fit in 32 bits: refused by the limit, not wrapped.
  EXPECT_FALSE(buf32Alloc(&h, 24, 65535, 65535, 2, 0));
  EXPECT_EQ(h, 0u);
}

namespace {

struct WandResult {
  bool ok = false;
  PixelBox rect;
  std::vector<uint8_t> mask;
};

WandResult Wand(const std::vector<std::string>& rows, ZPoint seed, int tolerance, const platform::CPalette& pal) {
  const int w = int(rows[0].size()), h = int(rows.size());
  HBUF32 src = 0;
  EXPECT_TRUE(buf32Alloc(&src, 8, w, h, 2, 0));
  uint8_t* px = nullptr;
  buf32Lock(src, 3, &px);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[y * w + x] = uint8_t(rows[size_t(y)][size_t(x)] - '0');
  buf32Unlock(src);
  SEL32MASK rec;
  WandResult r;
  // The record is initialised first, and a failure there skips the wand. The source is freed on
  // both paths; the mask buffer belongs to the caller only on success.
  r.ok = sel32Init(2, 0, 0, 0) &&
         imaging::MakeMagicWandMask({.seed = seed, .tolerance = tolerance, .source = src, .palette = &pal}, rec);
  buf32Free(src);
  if (!r.ok) return r;
  r.rect = {rec.maskLeft, rec.maskTop, rec.maskRight, rec.maskBottom};
  uint8_t* m = nullptr;
  buf32Lock(rec.maskBuffer, 3, &m);
  // The mask has one byte per pixel in rows as wide as the rectangle, not as the source. It is
  // copied out before the buffer is unlocked and freed.
  r.mask.assign(m, m + r.rect.Width() * r.rect.Height());
  buf32Unlock(rec.maskBuffer);
  buf32Free(rec.maskBuffer);
  return r;
}

platform::CPalette Greys() {
  // index i: grey 10·i; index 9 repeats index 1's colour
  std::vector<platform::PALETTEENTRY> e;
  for (int i = 0; i < 10; ++i) e.push_back({uint8_t(10 * i), uint8_t(10 * i), uint8_t(10 * i), 0});
  e[9] = e[1];
  platform::CPalette p;
  p.CreatePalette(e);
  return p;
}

std::string Picture(const WandResult& r) {
  std::string s;
  for (int y = 0; y < r.rect.Height(); ++y) {
    for (int x = 0; x < r.rect.Width(); ++x) s += r.mask[size_t(y * r.rect.Width() + x)] ? '#' : '.';
    s += '/';
  }
  return s;
}

}  // namespace

TEST(MagicWand, ConnectedRegionAndBoundingRectangle) {
  const auto pal = Greys();
  // A U shape of 1s around a pocket of 5s; the 1 at the far right is not connected.
  const std::vector<std::string> rows = {
      "1551",  //
      "1551",  //
      "1111",  //
      "5551",
  };
  WandResult r = Wand(rows, {0, 0}, 0, pal);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.rect, (PixelBox{0, 0, 4, 4}));
  // Both arms of the U meet in the full third row, so the right column is selected as well, down
  // to the last row.
  EXPECT_EQ(Picture(r), "#..#/#..#/####/...#/");

  r = Wand(rows, {1, 0}, 0, pal);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.rect, (PixelBox{1, 0, 3, 2}));
  // The 5s in the bottom row stay out, because the row of 1s cuts them off from the pocket.
  EXPECT_EQ(Picture(r), "##/##/");
}

TEST(MagicWand, ToleranceAndSameColoredIndices) {
  const auto pal = Greys();
  const std::vector<std::string> rows = {"19234"};
  struct Case {
    int tolerance;
    const char* expect;
  } cases[] = {
      {0, "##/"},    // index 9 has index 1's colour
      {10, "###/"},  // grey 20 is within 10 of grey 10
      {25, "####/"},
      {255, "#####/"},
  };
  // Tolerance counts inclusively from the seed's grey 10: index 3 is grey 30, a difference of 20
  // and within 25, while index 4 differs by 30 and needs the last case.
  for (const Case& c : cases) {
    WandResult r = Wand(rows, {0, 0}, c.tolerance, pal);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(Picture(r), c.expect) << "tolerance " << c.tolerance;  // the mask spans its bounding box
    EXPECT_EQ(r.rect.left, 0);
  }
}

TEST(MagicWand, LargeSingleRegionAndBadSeed) {
  const auto pal = Greys();
  // One region of 700 × 600 = 420000 pixels; a fill that called itself for each pixel would need a
  // very deep stack.
  std::vector<std::string> rows(600, std::string(700, '3'));
  WandResult r = Wand(rows, {350, 300}, 0, pal);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.rect, (PixelBox{0, 0, 700, 600}));
  EXPECT_EQ(std::count(r.mask.begin(), r.mask.end(), 0), 0);

  // x = 2 is one past the end of a two-pixel row; a seed outside the picture makes the call fail.
  EXPECT_FALSE(Wand({"11"}, {2, 0}, 0, pal).ok);
  EXPECT_FALSE(Wand({"11"}, {-1, 0}, 0, pal).ok);
}
