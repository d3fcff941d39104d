/*
 * Checks that a palette matches colours by distance, and that the packed palette block built from
 * entries can be read back but is refused when it is cut short or has no entries.
 */
#include "libs/imaging/cpalette.h"

#include <gtest/gtest.h>

using platform::CPalette;
using platform::PALETTEENTRY;
using platform::RGB;

TEST(CPalette, NearestIndexUsesSquaredDistanceAndLowestIndexOnTies) {
  CPalette pal;
  ASSERT_TRUE(pal.CreatePalette({{0, 0, 0, 0}, {10, 0, 0, 0}, {0, 10, 0, 0}, {10, 0, 0, 0}, {255, 255, 255, 0}}));
  struct Case {
    uint32_t color;
    int expected;
  } cases[] = {
      {RGB(5, 0, 0), 0},                           // equidistant from 0 and 1: the lower
      {RGB(10, 0, 0), 1},                          // exact, duplicated at 3: the lower
      {RGB(6, 0, 0), 1},       {RGB(5, 5, 0), 0},  // 0, 1 and 2 all at 50: the lowest
      {RGB(200, 200, 200), 4},
  };
  for (const Case& c : cases) EXPECT_EQ(pal.GetNearestPaletteIndex(c.color), c.expected) << std::hex << c.color;
}

TEST(CPalette, LogPaletteBlockRoundTripAndBadBlocks) {
  PALETTEENTRY e[3] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
  // Two 16-bit header words and 3 entries of 4 bytes make 16 bytes; byte 1 is the high half of the
  // little-endian version word 0x0300.
  auto block = imaging::MakeLogPalette(e, 3);
  ASSERT_EQ(block.size(), 16u);
  EXPECT_EQ(block[1], 0x03);
  CPalette pal;
  ASSERT_TRUE(pal.CreatePalette(block.data(), block.size()));
  EXPECT_EQ(pal.GetEntryCount(), 3);
  PALETTEENTRY out[3];
  // Five entries are asked for from index 1, but just 1 and 2 exist, so 2 are copied.
  EXPECT_EQ(pal.GetPaletteEntries(1, 5, out), 2);
  EXPECT_EQ(out[1], e[2]);
  EXPECT_FALSE(pal.CreatePalette(block.data(), block.size() - 1));  // cut entries
  auto empty = imaging::MakeLogPalette(e, 0);
  EXPECT_FALSE(pal.CreatePalette(empty.data(), empty.size()));
}
