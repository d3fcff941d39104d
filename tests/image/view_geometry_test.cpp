/*
 * Checks the arithmetic that links window points, image pixels and zoom levels, and the reuse rule
 * of the shared tile buffer. Positive zooms multiply and negative ones divide, so -3 shows one
 * pixel for three. Mapping adds the origin to a window point and then scales; the origin is
 * negative when the picture is smaller than the client.
 */
#include "quillet/image/view_geometry.h"
#include "quillet/image/tile_scratch.h"

#include <gtest/gtest.h>

TEST(ViewZoom, FifteenLevelsWithNothingBetweenHalfAndOne) {
  // Both step functions return 0 when no further level exists, which ends the loops. At 1/8 a
  // 1000-pixel picture still measures 125, so the size limit does not interfere.
  std::vector<int> in;
  for (int z = -8; z != 0; z = image::ZoomInStep(z)) in.push_back(z);
  EXPECT_EQ(in, (std::vector<int>{-8, -7, -6, -5, -4, -3, -2, 1, 2, 3, 4, 5, 6, 7, 8}));
  std::vector<int> out;
  for (int z = 8; z != 0; z = image::ZoomOutStep(z, 1000, 1000)) out.push_back(z);
  EXPECT_EQ(out, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, -2, -3, -4, -5, -6, -7, -8}));
}

TEST(ViewZoom, ReductionStopsAboveSevenPixels) {
  EXPECT_EQ(image::ZoomOutStep(1, 20, 100), -2);  // 10 pixels wide
  EXPECT_EQ(image::ZoomOutStep(-2, 20, 100), 0);  // 1/3 would give 7
  EXPECT_EQ(image::ZoomOutStep(1, 100, 15), -2);  // half of 15 rounds up to 8
  EXPECT_EQ(image::ZoomOutStep(1, 100, 14), 0);   // 7 pixels high
}

TEST(ViewGeometry, CentredPictureMapping) {
  // At 2X the screen measures 200 × 100, which leaves (300 - 200) / 2 = 50 at the sides and the
  // same above. Window x 249 then maps to (249 - 50) / 2 = 99.
  image::ViewGeometry g{2, image::kLayoutCentre | 1, {100, 50}, {300, 200}, {0, 0}};
  EXPECT_EQ(g.Origin(), (ZPoint{-50, -50}));
  EXPECT_EQ(g.ImageRect(), (PixelBox{50, 50, 250, 150}));
  EXPECT_EQ(g.ScreenToImage(ZPoint{51, 51}), (ZPoint{0, 0}));
  EXPECT_EQ(g.ScreenToImage(ZPoint{249, 149}), (ZPoint{99, 49}));
  EXPECT_EQ(g.ImageToScreen(ZPoint{99, 49}), (ZPoint{248, 148}));
  // The far edge rounds up: three window rows at 2X touch two image rows.
  EXPECT_EQ(g.ScreenToImage(PixelBox{50, 50, 52, 53}), (PixelBox{0, 0, 1, 2}));

  g.layout = image::kLayoutLeft;
  EXPECT_EQ(g.Origin().x, -1);
  g.layout = image::kLayoutRight;
  // The origin of -99 puts the picture at 99 to 299, one pixel short of the client's right edge.
  EXPECT_EQ(g.Origin().x, 200 - 300 + 1);
}

TEST(ViewGeometry, ReducedAndLimitedMappings) {
  image::ViewGeometry third{-3, image::kLayoutCentre, {300, 300}, {100, 100}, {0, 0}};
  EXPECT_EQ(third.ImageToScreen(PixelBox{0, 0, 10, 10}), (PixelBox{0, 0, 4, 4})) << "the partial block is covered";
  EXPECT_EQ(third.ScreenToImage(ZPoint{5, 7}), (ZPoint{15, 21}));

  // Past 32000 view pixels the mapping goes on: scrolled to the end of a 5000-pixel screen
  // at 8X (40000 wide), its last pixels sit at the client's right edge.
  image::ViewGeometry wide{8, image::kLayoutCentre, {5000, 10}, {400, 300}, {40000 - 400, 0}};
  EXPECT_EQ(wide.ImageToScreen(ZPoint{5000, 0}).x, 400);
  EXPECT_EQ(wide.ImageToScreen(ZPoint{4000, 0}).x, 32000 - 39600);
  // (399 + 39600) / 8 is 39999 / 8, which rounds down to the last column, 4999.
  EXPECT_EQ(wide.ScreenToImage(ZPoint{399, 0}).x, 4999);

  // Scrolled picture larger than the client: the origin is the scroll position.
  image::ViewGeometry big{1, image::kLayoutCentre, {1000, 1000}, {200, 100}, {30, 40}};
  EXPECT_EQ(big.Origin(), (ZPoint{30, 40}));
  EXPECT_EQ(big.ImageRect(), (PixelBox{0, 0, 200, 100}));
  EXPECT_EQ(big.ScreenToImage(ZPoint{0, 0}), (ZPoint{30, 40}));
}

TEST(TileScratch, KeptUntilTwiceTooBig) {
  uint8_t* a = image::PrepareTileScratch(1000);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(image::TileScratchSize(), 1000u);
  EXPECT_EQ(image::PrepareTileScratch(501), a) << "less than twice too big: kept";
  EXPECT_EQ(image::TileScratchSize(), 1000u);
  // 1000 is exactly twice 500, the largest need that makes the buffer shrink. The pointer from the
  // first call must not be used from here on.
  image::PrepareTileScratch(500);
  EXPECT_EQ(image::TileScratchSize(), 500u) << "twice too big: replaced by exactly the need";
  image::PrepareTileScratch(501);
  EXPECT_EQ(image::TileScratchSize(), 501u) << "too small: replaced";

  image::FailNextTileScratchAllocation();
  EXPECT_EQ(image::PrepareTileScratch(5000), nullptr);
  EXPECT_EQ(image::TileScratchSize(), 0u) << "the old buffer is already gone";
  EXPECT_EQ(image::TileScratchData(), nullptr);
}
