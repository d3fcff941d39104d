#include "quillet/palette/palette_sort.h"

#include <gtest/gtest.h>

using platform::PALETTEENTRY;

namespace {
std::vector<int> Reds(const std::vector<PALETTEENTRY>& colors) {
  std::vector<int> out;
  for (const auto& c : colors) out.push_back(c.peRed);
  return out;
}
}  // namespace

TEST(GradientRamp, EndsStepsAndRemainder) {
  struct Case {
    int from, to, n;
    std::vector<int> expected;
  } cases[] = {
      {0, 10, 5, {0, 3, 6, 9, 10}},
      {0, 7, 7, {0, 1, 2, 4, 5, 6, 7}},  // remainder 2 of 5 steps: corrected every 3rd step
      {10, 0, 5, {10, 7, 4, 1, 0}},
      {0, 255, 4, {0, 127, 254, 255}},
      {40, 90, 2, {40, 90}},
      {5, 5, 4, {5, 5, 5, 5}},
      {0, 255, 256, {}},  // checked below: monotone, exact ends
  };
  for (const Case& c : cases) {
    const auto ramp = palette::GradientRamp({uint8_t(c.from), 0, 0, 0}, {uint8_t(c.to), 0, 0, 0}, c.n);
    ASSERT_EQ(int(ramp.size()), c.n);
    if (!c.expected.empty()) {
      EXPECT_EQ(Reds(ramp), c.expected) << c.from << ".." << c.to << " over " << c.n;
    }
    EXPECT_EQ(ramp.front().peRed, c.from);
    EXPECT_EQ(ramp.back().peRed, c.to);
    for (size_t i = 1; i < ramp.size(); ++i)
      EXPECT_EQ(c.to >= c.from ? ramp[i].peRed >= ramp[i - 1].peRed : ramp[i].peRed <= ramp[i - 1].peRed, true);
  }
  // Black to white: every channel alike.
  const auto grey = palette::GradientRamp({0, 0, 0, 0}, {255, 255, 255, 0}, 4);
  EXPECT_EQ(grey[1], (PALETTEENTRY{127, 127, 127, 0}));
  EXPECT_EQ(grey[2], (PALETTEENTRY{254, 254, 254, 0}));
}

TEST(SortColors, ChainsAndTies) {
  struct Case {
    int key;
    std::vector<PALETTEENTRY> in, expected;
  } cases[] = {
      {palette::kSortRed,
       {{10, 200, 0, 0}, {10, 100, 5, 0}, {5, 255, 255, 0}},
       {{5, 255, 255, 0}, {10, 100, 5, 0}, {10, 200, 0, 0}}},
      {palette::kSortGreen,
       {{1, 50, 9, 0}, {0, 50, 9, 0}, {9, 10, 0, 0}},
       {{9, 10, 0, 0}, {0, 50, 9, 0}, {1, 50, 9, 0}}},
      {palette::kSortBlue, {{0, 9, 5, 0}, {0, 1, 5, 0}, {3, 0, 1, 0}}, {{3, 0, 1, 0}, {0, 1, 5, 0}, {0, 9, 5, 0}}},
      // Brightness ties broken by hue: red (0) before green (120).
      {palette::kSortBrightness,
       {{0, 200, 0, 0}, {200, 0, 0, 0}, {10, 10, 10, 0}},
       {{10, 10, 10, 0}, {200, 0, 0, 0}, {0, 200, 0, 0}}},
      // Saturation: greys (0) first, darker grey before lighter; then by saturation.
      {palette::kSortSaturation,
       {{255, 0, 0, 0}, {90, 90, 90, 0}, {255, 128, 128, 0}, {20, 20, 20, 0}},
       {{20, 20, 20, 0}, {90, 90, 90, 0}, {255, 128, 128, 0}, {255, 0, 0, 0}}},
      // Hue: blue (240) after green (120); a key above 5 sorts by red.
      {palette::kSortHue, {{0, 0, 255, 0}, {0, 255, 0, 0}}, {{0, 255, 0, 0}, {0, 0, 255, 0}}},
      {9, {{3, 0, 0, 0}, {1, 0, 0, 0}}, {{1, 0, 0, 0}, {3, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    std::vector<PALETTEENTRY> colors = c.in;
    palette::SortColors(colors, c.key);
    EXPECT_EQ(colors, c.expected) << "key " << c.key;
  }
}

TEST(SortColors, GreysCountAsHueZero) {
  // A grey (undefined hue) and a red (hue 0) share hue 0 and are then ordered by saturation:
  // the grey's 0 first; green (hue 120) comes last although its brightness is lowest.
  std::vector<PALETTEENTRY> colors = {{0, 60, 0, 0}, {250, 0, 0, 0}, {128, 128, 128, 0}};
  palette::SortColors(colors, palette::kSortHue);
  EXPECT_EQ(colors, (std::vector<PALETTEENTRY>{{128, 128, 128, 0}, {250, 0, 0, 0}, {0, 60, 0, 0}}));
}
