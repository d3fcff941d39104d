#include "quillet/optimize/color_analysis.h"

#include <gtest/gtest.h>

using namespace optimize;

namespace {

PALETTEENTRY C(int i) { return PALETTEENTRY{uint8_t(i), uint8_t(i * 7), uint8_t(255 - i), 0}; }

FinalPalette Target(std::initializer_list<int> colors) {
  FinalPalette p;
  for (int c : colors) p.entries[size_t(p.count++)] = C(c);
  return p;
}

// Source index i holds colour i.
std::array<PALETTEENTRY, 256> Source() {
  std::array<PALETTEENTRY, 256> s{};
  for (int i = 0; i < 256; ++i) s[size_t(i)] = C(i);
  return s;
}

}  // namespace

TEST(MergeUsedColors, ReusesAppendsAndMapsEveryUsedIndex) {
  FinalPalette target = Target({5, 6});
  const auto source = Source();
  uint8_t marks[256] = {};
  marks[6] = 1;   // already in the target at 1
  marks[9] = 1;   // new
  marks[12] = 1;  // new
  uint8_t map[256] = {};
  int freeSlot = -1;
  ASSERT_TRUE(MergeUsedColors(target, source.data(), marks, map, freeSlot));
  EXPECT_EQ(target.count, 4);
  EXPECT_EQ(map[6], 1);
  EXPECT_EQ(map[9], 2);
  EXPECT_EQ(map[12], 3);
  EXPECT_EQ(target.entries[3], C(12));
  EXPECT_EQ(freeSlot, -1);
}

TEST(MergeUsedColors, ColorsThatDoNotFitChangeNothing) {
  FinalPalette target;
  for (int i = 0; i < 250; ++i) target.entries[size_t(target.count++)] = C(i);
  const FinalPalette before = target;
  std::array<PALETTEENTRY, 256> source{};
  uint8_t marks[256] = {};
  for (int i = 0; i < 7; ++i) {
    source[size_t(i)] = PALETTEENTRY{1, 2, uint8_t(3 + i), 9};  // flags make them new
    marks[i] = 1;
  }
  uint8_t map[256];
  std::fill(std::begin(map), std::end(map), uint8_t(77));
  int freeSlot = 4;
  EXPECT_FALSE(MergeUsedColors(target, source.data(), marks, map, freeSlot));
  EXPECT_EQ(target.count, before.count);
  EXPECT_EQ(target.entries, before.entries);
  EXPECT_EQ(map[0], 77);
  EXPECT_EQ(freeSlot, 4);
}

TEST(MergeUsedColors, TransparentColorTakesAnUnusedEntryOrBecomesTheFreeSlot) {
  const auto source = Source();
  {
    // Entry 0 is not used by this frame: the transparent index maps there.
    FinalPalette target = Target({1, 2});
    uint8_t marks[256] = {};
    marks[2] = 1;
    marks[9] = 2;
    uint8_t map[256] = {};
    int freeSlot = -1;
    ASSERT_TRUE(MergeUsedColors(target, source.data(), marks, map, freeSlot));
    EXPECT_EQ(map[9], 0);
    EXPECT_EQ(target.count, 2);
    EXPECT_EQ(freeSlot, -1);
  }
  // Every entry used: the transparent colour is appended and becomes the free slot, which
  // the next frame's first new colour takes over instead of growing the palette.
  FinalPalette target = Target({1, 2});
  uint8_t marks[256] = {};
  marks[1] = marks[2] = 1;
  marks[9] = 2;
  uint8_t map[256] = {};
  int freeSlot = -1;
  ASSERT_TRUE(MergeUsedColors(target, source.data(), marks, map, freeSlot));
  EXPECT_EQ(map[9], 2);
  EXPECT_EQ(target.count, 3);
  EXPECT_EQ(freeSlot, 2);

  uint8_t next[256] = {};
  next[1] = 1;
  next[40] = 1;  // new colour
  uint8_t nextMap[256] = {};
  ASSERT_TRUE(MergeUsedColors(target, source.data(), next, nextMap, freeSlot));
  EXPECT_EQ(nextMap[40], 2);
  EXPECT_EQ(target.entries[2], C(40));
  EXPECT_EQ(target.count, 3);
  EXPECT_EQ(freeSlot, -1);
}

TEST(MergeUsedColors, AFramesOwnTransparencyEntryIsNotOverwrittenByItsColors) {
  // All target entries used, new colours and a transparent one: the transparent colour is
  // appended (the free slot); this frame's new colours must go after it, not over it.
  const auto source = Source();
  FinalPalette target = Target({1});
  uint8_t marks[256] = {};
  marks[1] = 1;
  marks[7] = 2;
  marks[20] = marks[21] = 1;
  uint8_t map[256] = {};
  int freeSlot = -1;
  ASSERT_TRUE(MergeUsedColors(target, source.data(), marks, map, freeSlot));
  EXPECT_EQ(map[7], 1);
  EXPECT_EQ(map[20], 2);
  EXPECT_EQ(map[21], 3);
  EXPECT_EQ(target.entries[1], C(7));
  EXPECT_EQ(freeSlot, 1);
}
