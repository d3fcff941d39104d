// Mapping frames so that what does not change keeps its index: within the slack for nearest
// mapping, exactly unchanged colours for dithered frames; transparent pixels and cleared
// screens left alone.
#include "quillet/optimize/stable_mapping.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using optimize::CStableMapping;

namespace {

// Entry 0 black, 1 dark grey (10,10,10), 2 white, 3 grey (128,128,128).
const std::array<platform::PALETTEENTRY, 4> kPalette = {
    {{0, 0, 0, 0}, {10, 10, 10, 0}, {255, 255, 255, 0}, {128, 128, 128, 0}}};

std::vector<uint8_t> Grey(std::initializer_list<int> levels) {
  std::vector<uint8_t> rgb;
  for (int v : levels) rgb.insert(rgb.end(), {uint8_t(v), uint8_t(v), uint8_t(v)});
  return rgb;
}

TEST(StableMapping, NearestMappingKeepsTheShownIndexOnlyWithinTheSlack) {
  // The first frame shows entry 1 (10,10,10) at x 0..2 of a 3 x 1 screen.
  CStableMapping mapping(kPalette.data(), 4, 3, 1, 400);
  const std::vector<uint8_t> opaque(3, 1);
  std::vector<uint8_t> first{1, 1, 1};
  const std::vector<uint8_t> firstRgb = Grey({10, 10, 10});
  mapping.Shown(first.data(), {.rgb = firstRgb.data(), .mask = opaque.data(), .width = 3, .height = 1}, 1);
  // Next frame: black (nearest entry 0; entry 1 lies 300 away), then 100 grey (nearest entry
  // 3 at 2352; entry 1 at 24300, far beyond), then a transparent pixel. The slack is
  // min(400, four times the mean error of 1176) = 400.
  const std::vector<uint8_t> rgb = Grey({0, 100, 90});
  const std::vector<uint8_t> mask{1, 1, 0};
  std::vector<uint8_t> indices{0, 3, 3};
  mapping.Adjust({.rgb = rgb.data(), .mask = mask.data(), .width = 3, .height = 1}, indices.data());
  EXPECT_EQ(indices, (std::vector<uint8_t>{1, 3, 3}));
}

// The slack is capped by four times the frame's mean error to its nearest entries: a frame
// mapped closely keeps a shown index only as close. Black (nearest entry 0) lies 300 beyond
// it from the shown entry 1; the grey beside it sets the frame's mean error.
TEST(StableMapping, TheSlackFollowsTheFramesOwnError) {
  const struct {
    int grey;  // nearest entry 3 (128 grey), 3 * (grey - 128)^2 away
    int kept;  // the black pixel's index
  } cases[] = {
      {137, 1},  // mean error 121.5: capped at 486, 300 is within
      {133, 0},  // mean error 37.5: capped at 150
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grey);
    CStableMapping mapping(kPalette.data(), 4, 2, 1, 400);
    const std::vector<uint8_t> opaque(2, 1);
    std::vector<uint8_t> first{1, 1};
    const std::vector<uint8_t> firstRgb = Grey({10, 10});
    mapping.Shown(first.data(), {.rgb = firstRgb.data(), .mask = opaque.data(), .width = 2, .height = 1}, 1);
    const std::vector<uint8_t> rgb = Grey({0, c.grey});
    std::vector<uint8_t> indices{0, 3};
    mapping.Adjust({.rgb = rgb.data(), .mask = opaque.data(), .width = 2, .height = 1}, indices.data());
    EXPECT_EQ(indices, (std::vector<uint8_t>{uint8_t(c.kept), 3}));
  }
}

TEST(StableMapping, DitheredFramesKeepWhatIsShownWhereTheColorIsUnchanged) {
  const struct {
    const char* name;
    int disposal;  // of the first frame
    std::vector<uint8_t> expected;
  } cases[] = {
      {"kept where unchanged", 1, {2, 3, 0, 1}},
      {"a cleared screen keeps nothing", 2, {0, 0, 0, 1}},
      {"restore to previous: nothing was recorded", 3, {0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CStableMapping mapping(kPalette.data(), 4, 4, 1, 400);
    // The first frame dithered 128 grey as white and grey at x 0, 1, and black at x 2, 3.
    const std::vector<uint8_t> opaque(4, 1);
    std::vector<uint8_t> first{2, 3, 0, 0};
    const std::vector<uint8_t> firstRgb = Grey({128, 128, 0, 0});
    mapping.Shown(first.data(), {.rgb = firstRgb.data(), .mask = opaque.data(), .width = 4, .height = 1}, c.disposal);
    // The next frame: x 0, 1 unchanged, x 2 changed to 10 grey, x 3 transparent; its own
    // dither gave the opaque pixels entry 0 (the transparent one holds 1, left alone).
    const std::vector<uint8_t> rgb = Grey({128, 128, 10, 0});
    const std::vector<uint8_t> mask{1, 1, 1, 0};
    std::vector<uint8_t> indices{0, 0, 0, 1};
    mapping.KeepUnchanged({.rgb = rgb.data(), .mask = mask.data(), .width = 4, .height = 1}, indices.data());
    EXPECT_EQ(indices, c.expected);
  }
}

}  // namespace
