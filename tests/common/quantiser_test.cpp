/*
 * Checks a colour quantiser that builds one palette for a whole set of frames and then maps pixels
 * to it. The begin call pulls frames through a callback until that returns 0, and fills both a
 * palette and a handle. The mapping call needs that handle and writes one palette index per pixel,
 * with or without dithering, and the end call clears the handle. Small hand-made frames keep the
 * right answers countable: exact colours, masked pixels, a mean, and the bounds on indices and
 * arguments.
 */
#include "libs/common/quantiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using common::cvt32BeginGlobalPal;
using common::cvt32EndGlobalPal;
using common::cvt32ToI8GlobalPal;
using common::GlobalPalHandle;

namespace {

// Pixels are packed as three bytes each, row after row without padding. The mask has one byte per
// pixel: 0 hides the pixel, and the tests use 0xFF for opaque.
struct Frame {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  std::vector<uint8_t> mask;  // empty: all opaque
};

// The cursor next is not rewound, so one Supply feeds a single pass over its frames. Each begin
// call in these tests therefore gets its own.
struct Supply {
  std::vector<Frame> frames;
  size_t next = 0;
};

// Hands out one frame per call and returns 1, or 0 when none is left. The pointers lead into the
// Supply's own vectors, so frames must not be added or changed while a quantiser may still read
// them. A null mask stands for a wholly opaque frame.
int Supplier(const uint8_t** rgb, const uint8_t** mask, int* width, int* height, void* state) {
  auto* s = static_cast<Supply*>(state);
  if (s->next >= s->frames.size()) return 0;
  const Frame& f = s->frames[s->next++];
  *rgb = f.rgb.data();
  *mask = f.mask.empty() ? nullptr : f.mask.data();
  *width = f.width;
  *height = f.height;
  return 1;
}

using Rgb = std::array<uint8_t, 3>;

// Nothing checks that width * height fits the number of pixels or mask bytes; the caller has to
// keep them in step.
Frame MakeFrame(int width, int height, const std::vector<Rgb>& pixels, std::vector<uint8_t> mask = {}) {
  Frame f;
  f.width = width;
  f.height = height;
  for (const Rgb& p : pixels) f.rgb.insert(f.rgb.end(), p.begin(), p.end());
  f.mask = std::move(mask);
  return f;
}

// A set forgets order and repeats, so tests compare which colours the palette holds without
// depending on their positions.
std::set<Rgb> Colors(const platform::CPalette& pal) {
  std::set<Rgb> out;
  for (const auto& e : pal.Entries()) out.insert(Rgb{e.peRed, e.peGreen, e.peBlue});
  return out;
}

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

}  // namespace

TEST(Quantiser, PaletteComesFromAllFramesAndMapsThemBackExactly) {
  Supply s;
  s.frames.push_back(MakeFrame(2, 1, {kRed, kGreen}));
  s.frames.push_back(MakeFrame(1, 2, {kBlue, kWhite}));
  platform::CPalette pal;
  GlobalPalHandle ctx;
  ASSERT_EQ(cvt32BeginGlobalPal(0, 4, 0, 0, 0, &Supplier, &s, &pal, &ctx), 1);
  EXPECT_EQ(Colors(pal), (std::set<Rgb>{kRed, kGreen, kBlue, kWhite}));

  // Colours that are in the palette leave no rounding error to spread, so dithering must give the
  // same exact result as plain mapping.
  for (int dither : {0, 1}) {
    for (const Frame& f : s.frames) {
      std::vector<uint8_t> idx;
      ASSERT_EQ(cvt32ToI8GlobalPal(f.rgb.data(), nullptr, f.width, f.height, &idx, dither, 2, ctx), 1);
      ASSERT_EQ(idx.size(), f.rgb.size() / 3);
      for (size_t i = 0; i < idx.size(); ++i) {
        // This has to be an ASSERT: the next line uses the index to read the palette, and one past
        // the end would be out of bounds.
        ASSERT_LT(idx[i], pal.GetEntryCount());
        const auto& e = pal.Entries()[idx[i]];
        EXPECT_EQ((Rgb{e.peRed, e.peGreen, e.peBlue}), (Rgb{f.rgb[i * 3], f.rgb[i * 3 + 1], f.rgb[i * 3 + 2]}));
      }
    }
  }
  cvt32EndGlobalPal(ctx);
  EXPECT_FALSE(ctx);
}

TEST(Quantiser, MaskedPixelsTakeNoPaletteEntry) {
  // Two opaque colours and a masked third: a two-colour palette must hold exactly the two
  // opaque ones, with no entry spent on the masked colour or on transparency.
  Supply s;
  s.frames.push_back(MakeFrame(4, 1, {kRed, kGreen, kGreen, kBlue}, {0xFF, 0, 0, 0xFF}));
  // A second, wholly masked frame must add nothing, so green stays out although it occurs in both
  // frames.
  s.frames.push_back(MakeFrame(1, 1, {kGreen}, {0}));
  platform::CPalette pal;
  GlobalPalHandle ctx;
  ASSERT_EQ(cvt32BeginGlobalPal(0, 2, 0, 0, 0, &Supplier, &s, &pal, &ctx), 1);
  EXPECT_EQ(Colors(pal), (std::set<Rgb>{kRed, kBlue}));
}

// Without one opaque pixel there is no colour to build from, yet begin must succeed with at least
// one entry, so that mapping still has a valid index to give.
TEST(Quantiser, WhollyMaskedFramesStillGiveAPalette) {
  Supply s;
  s.frames.push_back(MakeFrame(2, 1, {kRed, kGreen}, {0, 0}));
  platform::CPalette pal;
  GlobalPalHandle ctx;
  ASSERT_EQ(cvt32BeginGlobalPal(0, 8, 0, 0, 0, &Supplier, &s, &pal, &ctx), 1);
  ASSERT_GE(pal.GetEntryCount(), 1);
  std::vector<uint8_t> idx;
  ASSERT_EQ(cvt32ToI8GlobalPal(s.frames[0].rgb.data(), nullptr, 2, 1, &idx, 0, 2, ctx), 1);
  for (uint8_t i : idx) EXPECT_LT(i, pal.GetEntryCount());
}

TEST(Quantiser, ManyColorsAreReducedAndEveryIndexIsBelowTheCount) {
  // 4096 distinct colours reduced to 16, 64 and 255.
  Frame f;
  f.width = 64;
  f.height = 64;
  // The twelve bits of i are cut into three levels of 0 to 15, and * 17 stretches them to 0 to
  // 255. For i = 291 (0x123) red is 3 * 17 = 51, green 2 * 17 = 34 and blue 1 * 17 = 17.
  for (int i = 0; i < 4096; ++i) {
    f.rgb.push_back(uint8_t((i & 15) * 17));
    f.rgb.push_back(uint8_t(((i >> 4) & 15) * 17));
    f.rgb.push_back(uint8_t((i >> 8) * 17));
  }
  for (int colors : {16, 64, 255}) {
    SCOPED_TRACE(colors);
    Supply s;
    s.frames.push_back(f);
    platform::CPalette pal;
    GlobalPalHandle ctx;
    ASSERT_EQ(cvt32BeginGlobalPal(0, colors, 0, 0, 0, &Supplier, &s, &pal, &ctx), 1);
    EXPECT_LE(pal.GetEntryCount(), colors);
    // The limit is an upper bound, so fewer entries are accepted, but not fewer than half: 8 of
    // 16, 32 of 64, 127 of 255.
    EXPECT_GE(pal.GetEntryCount(), colors / 2);
    for (int dither : {0, 1}) {
      std::vector<uint8_t> idx;
      ASSERT_EQ(cvt32ToI8GlobalPal(f.rgb.data(), nullptr, f.width, f.height, &idx, dither, 2, ctx), 1);
      EXPECT_LT(*std::max_element(idx.begin(), idx.end()), pal.GetEntryCount());
    }
  }
}

TEST(Quantiser, DitherMixesNeighbouringColorsAndPlainMappingDoesNot) {
  Supply s;
  s.frames.push_back(MakeFrame(2, 1, {kBlack, kWhite}));
  platform::CPalette pal;
  GlobalPalHandle ctx;
  ASSERT_EQ(cvt32BeginGlobalPal(0, 2, 0, 0, 0, &Supplier, &s, &pal, &ctx), 1);
  ASSERT_EQ(pal.GetEntryCount(), 2);
  const int w = 32, h = 32;
  std::vector<uint8_t> grey(size_t(w * h * 3), 128);
  std::vector<uint8_t> plain, dithered;
  ASSERT_EQ(cvt32ToI8GlobalPal(grey.data(), nullptr, w, h, &plain, 0, 2, ctx), 1);
  ASSERT_EQ(cvt32ToI8GlobalPal(grey.data(), nullptr, w, h, &dithered, 1, 2, ctx), 1);
  EXPECT_EQ(std::set<uint8_t>(plain.begin(), plain.end()).size(), 1u);
  // Counts the pixels sharing the first pixel's index, whichever colour that is. The bounds, 256
  // and 768 of 1024, lie evenly around the half, so the order of black and white in the palette
  // doesn't matter.
  const auto ones = std::count(dithered.begin(), dithered.end(), dithered[0]);
  // Mid grey between black and white dithers to a mix near half and half.
  EXPECT_GT(ones, w * h / 4);
  EXPECT_LT(ones, w * h * 3 / 4);
}

TEST(Quantiser, DitherLeavesFittingColorsAndTransparentPixelsOut) {
  // Opaque red and blue fit the palette exactly; the masked pixels are grey, a colour far
  // from both. With dither the opaque pixels must still map exactly: the masked ones pass
  // no error on.
  Supply s;
  const int w = 16, h = 8;
  std::vector<Rgb> pixels;
  std::vector<uint8_t> mask;
  for (int i = 0; i < w * h; ++i) {
    // Pixels 0, 3, 6 and so on are masked. Of the others the odd ones are red and the even ones
    // blue: 1 red, 2 blue, 4 blue, 5 red.
    const bool masked = i % 3 == 0;
    pixels.push_back(masked ? Rgb{128, 128, 128} : (i % 2 ? kRed : kBlue));
    mask.push_back(masked ? 0 : 0xFF);
  }
  s.frames.push_back(MakeFrame(w, h, pixels, mask));
  platform::CPalette pal;
  GlobalPalHandle ctx;
  ASSERT_EQ(cvt32BeginGlobalPal(0, 4, 0, 0, 0, &Supplier, &s, &pal, &ctx), 1);
  const Frame& f = s.frames[0];
  std::vector<uint8_t> plain, dithered;
  ASSERT_EQ(cvt32ToI8GlobalPal(f.rgb.data(), f.mask.data(), w, h, &plain, 0, 2, ctx), 1);
  ASSERT_EQ(cvt32ToI8GlobalPal(f.rgb.data(), f.mask.data(), w, h, &dithered, 1, 2, ctx), 1);
  for (size_t i = 0; i < plain.size(); ++i) {
    // The index given to a masked pixel is left open, so the two results are compared at opaque
    // pixels alone.
    if (f.mask[i]) {
      EXPECT_EQ(plain[i], dithered[i]) << i;
    }
  }

  // The same frame without its mask: the grey pixels' error now reaches their neighbours.
  std::vector<uint8_t> unmasked;
  ASSERT_EQ(cvt32ToI8GlobalPal(f.rgb.data(), nullptr, w, h, &unmasked, 1, 2, ctx), 1);
  // The two calls differ in the mask alone, so this shows that the mask matters and that the
  // comparison above could have failed.
  EXPECT_NE(unmasked, dithered);
}

TEST(Quantiser, OneColorIsTheMeanOfTheOpaquePixels) {
  Supply s;
  s.frames.push_back(MakeFrame(4, 1, {kBlack, kWhite, kWhite, kBlue}, {0xFF, 0xFF, 0xFF, 0}));
  platform::CPalette pal;
  GlobalPalHandle ctx;
  ASSERT_EQ(cvt32BeginGlobalPal(0, 1, 0, 0, 0, &Supplier, &s, &pal, &ctx), 1);
  ASSERT_EQ(pal.GetEntryCount(), 1);
  // Black and two whites average to (0 + 255 + 255) / 3 = 170 in each channel. Counting the masked
  // blue as well would give about 127, 127, 191.
  EXPECT_EQ(pal.Entries()[0], (platform::PALETTEENTRY{170, 170, 170, 0}));
  std::vector<uint8_t> idx;
  ASSERT_EQ(cvt32ToI8GlobalPal(s.frames[0].rgb.data(), nullptr, 4, 1, &idx, 1, 2, ctx), 1);
  EXPECT_EQ(idx, std::vector<uint8_t>(4, 0));
}

TEST(Quantiser, RejectsBadArguments) {
  Frame f = MakeFrame(1, 1, {kRed});
  // 256 is the most that an 8-bit index can address, so 257 is the first count too many; 0 and -3
  // cover the other end.
  for (int colors : {0, -3, 257}) {
    Supply s;
    s.frames.push_back(f);
    platform::CPalette pal;
    GlobalPalHandle ctx;
    EXPECT_EQ(cvt32BeginGlobalPal(0, colors, 0, 0, 0, &Supplier, &s, &pal, &ctx), 0) << colors;
    EXPECT_FALSE(ctx);
  }
  Supply bad;
  bad.frames.push_back(f);
  bad.frames.back().width = 0;
  platform::CPalette pal;
  GlobalPalHandle ctx;
  EXPECT_EQ(cvt32BeginGlobalPal(0, 8, 0, 0, 0, &Supplier, &bad, &pal, &ctx), 0);
  std::vector<uint8_t> idx{1, 2};
  // The handle is still empty because begin failed. The two stale values put into idx beforehand
  // show that a refused mapping clears its output.
  EXPECT_EQ(cvt32ToI8GlobalPal(f.rgb.data(), nullptr, 1, 1, &idx, 0, 2, ctx), 0);
  EXPECT_TRUE(idx.empty());
}
