/*
 * Checks the helpers that fill, enlarge and reduce rows of packed pixels, and the conversion of
 * RGB to hue, saturation and brightness. The expected numbers are worked out by hand, which pins
 * down rounding and the treatment of incomplete blocks. Guard bytes and oddly sized rows catch
 * writes or reads past the end.
 */
#include "libs/imaging/row_scaling.h"
#include "libs/imaging/colorspace.h"

#include <gtest/gtest.h>

#include <vector>

TEST(RowScaling, FillRepeatsAThreeBytePattern) {
  std::vector<uint8_t> row(3 * 7 + 1, 0xEE);
  const uint8_t rgb[3] = {1, 2, 3};
  ASSERT_TRUE(mem32Fill(row.data(), rgb, 3, 7));
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(row[size_t(3 * i)], 1);
    EXPECT_EQ(row[size_t(3 * i + 1)], 2);
    EXPECT_EQ(row[size_t(3 * i + 2)], 3);
  }
  EXPECT_EQ(row.back(), 0xEE) << "wrote past count pixels";
}

TEST(RowScaling, EnlargeRepeatsEachPixel) {
  const uint8_t src[6] = {10, 20, 30, 40, 50, 60};
  std::vector<uint8_t> out(18, 0);
  // Two pixels, factor 3, 3 bytes a pixel: 2 × 3 × 3 = 18 bytes out.
  ASSERT_TRUE(mem32Enlarge(out.data(), src, 2, 3, 3, 0));
  const std::vector<uint8_t> want = {10, 20, 30, 10, 20, 30, 10, 20, 30, 40, 50, 60, 40, 50, 60, 40, 50, 60};
  EXPECT_EQ(out, want);
}

TEST(RowScaling, ReduceAveragesBlocksIncludingPartialOnes) {
  // 5 × 2 band of grey values, reduced by 2: blocks of 2×2, 2×2 and the 1×2 remainder.
  const uint8_t g[10] = {0, 10, 20, 30, 100, 10, 20, 30, 40, 201};
  std::vector<uint8_t> rgb;
  // The third channel runs the opposite way, so mixed-up channels give wrong averages.
  for (uint8_t v : g) rgb.insert(rgb.end(), {v, v, uint8_t(255 - v)});
  std::vector<uint8_t> out(9, 0xEE);
  ASSERT_TRUE(mem32Reduce(out.data(), rgb.data(), 5, 2, 3, 0));
  EXPECT_EQ(out[0], 10);   // (0+10+10+20)/4
  EXPECT_EQ(out[3], 30);   // (20+30+30+40)/4
  EXPECT_EQ(out[6], 151);  // (100+201)/2 rounded
  EXPECT_EQ(out[8], 105);  // (155+54)/2 rounded up

  // A short last band: only its one row counts.
  ASSERT_TRUE(mem32Reduce(out.data(), rgb.data(), 5, 2, 3, 1));
  // (0 + 10) / 2 = 5; the last block is the single pixel 100.
  EXPECT_EQ(out[0], 5);
  EXPECT_EQ(out[6], 100);
}

TEST(RowScaling, ReduceOfIndicesSamplesInsteadOfAveraging) {
  const uint8_t idx[7] = {1, 200, 3, 4, 5, 6, 7};
  uint8_t out[3] = {};
  // A mean of palette indices would name an unrelated colour, so the first of each block is taken:
  // positions 0, 3 and 6.
  ASSERT_TRUE(mem32Reduce(out, idx, 7, 3, 1, 0));
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 4);
  EXPECT_EQ(out[2], 7);
}

TEST(Colorspace, HueSaturationBrightness) {
  struct Case {
    uint8_t rgb[3];
    int32_t hue, saturation, brightness;
  } cases[] = {
      {{255, 0, 0}, 0, 255, 255},       {{0, 255, 0}, 120, 255, 255},   {{0, 0, 255}, 240, 255, 255},
      {{255, 255, 0}, 60, 255, 255},    {{255, 0, 128}, 330, 255, 255}, {{128, 128, 128}, kHueUndefined, 0, 128},
      {{0, 0, 0}, kHueUndefined, 0, 0}, {{200, 100, 100}, 0, 128, 200},
  };
  // (200, 100, 100) has saturation 255 × 100 / 200 = 127.5, rounded to 128; (255, 0, 128) has a
  // hue near -30, wrapped to 330.
  for (const Case& c : cases) {
    int32_t out[3] = {};
    ASSERT_TRUE(i32ColorspaceConvert(out, c.rgb, 1, 2));
    EXPECT_EQ(out[0], c.hue) << int(c.rgb[0]) << "," << int(c.rgb[1]) << "," << int(c.rgb[2]);
    EXPECT_EQ(out[1], c.saturation);
    EXPECT_EQ(out[2], c.brightness);
  }
  int32_t out[3];
  EXPECT_FALSE(i32ColorspaceConvert(out, cases[0].rgb, 1, 1));
}
