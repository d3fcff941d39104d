/*
 * Checks the header and image or comment nodes of a GIF document in memory, plus the keyed row
 * copy, without reading any file. The header tests cover the limits on colour count, background
 * and loop count, and the fill of the screen area. The node tests build a frame or comment through
 * the Make calls, then check its setters, its coordinates and its drawing into small buffers.
 * Expected bytes are written out by hand, and the buffers start with a marker value, so a write
 * outside the intended pixels shows up.
 */
#include "quillet/document/gif_hdr.h"
#include "quillet/document/gif_node.h"
#include "quillet/document/row_convert.h"
#include "quillet/resources/string_table.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

using platform::PALETTEENTRY;

namespace {

testsupport::TestHookRegistrar g_strings(&quillet::InstallQuilletStrings);

// Entry i is (i, 2i, 3i), each cut to eight bits: entry 100 is (100, 200, 44), since 300 wraps.
// The flags are 9 rather than 0 so that a copy that kept them would be noticed.
std::vector<PALETTEENTRY> Ramp(int n) {
  std::vector<PALETTEENTRY> e;
  for (int i = 0; i < n; ++i) e.push_back({uint8_t(i), uint8_t(2 * i), uint8_t(3 * i), 9});
  return e;
}

struct InitCase {
  int count, background, expectedCount, expectedBackground;
};

TEST(GifHdr, InitClampsCountAndBackground) {
  // The count is held to 2..256 first, and the background is checked against the result: {1, 1}
  // becomes two colours, so background 1 stays, while {5, 5} falls back to 0 because 5 is not
  // below 5.
  const InitCase cases[] = {{0, 0, 2, 0}, {1, 1, 2, 1}, {300, 5, 256, 5}, {5, 5, 5, 0}, {16, -1, 16, 0}, {2, 1, 2, 1}};
  const auto entries = Ramp(300);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    CGifHdr h;
    ASSERT_TRUE(h.Init(10, 20, c.count, c.background, entries.data()));
    EXPECT_EQ(h.ColorCount(), c.expectedCount);
    EXPECT_EQ(h.Background(), c.expectedBackground);
    EXPECT_EQ(h.GetPalette()->count, c.expectedCount);
    EXPECT_EQ(h.GetPalette()->version, 0x300);
    // Only entries the caller really passed are copied. For a count of 1 the palette has two
    // entries, but entry 1 stays zero.
    const int copied = std::min(c.expectedCount, std::max(c.count, 0));
    for (int i = 0; i < 256; ++i) {
      const PALETTEENTRY want =
          i < copied ? PALETTEENTRY{uint8_t(i), uint8_t(2 * i), uint8_t(3 * i), 0} : PALETTEENTRY{};
      ASSERT_EQ(h.GetPalette()->entries[i], want) << "entry " << i << " (flags are not copied)";
    }
  }
}

TEST(GifHdr, InitWithoutEntriesGivesTheCube) {
  CGifHdr h;
  int loops = 12;
  h.SetLoopCount(loops);
  h.SetInfiniteLoop(true);
  // Negative sizes give the default 320 × 240 screen, and null entries give the built-in palette.
  ASSERT_TRUE(h.Init(-1, -1, 7, 0, nullptr));
  EXPECT_EQ(h.Width(), 320);
  EXPECT_EQ(h.Height(), 240);
  EXPECT_EQ(h.ColorCount(), 7) << "the colour count keeps the requested value";
  EXPECT_EQ(h.GetPalette()->count, 256);
  // The cube has six levels per channel, 51 apart, at index 36r + 6g + b. Index 51 is levels 1, 2,
  // 3, so (51, 102, 153); 215 is the last, white, and the entries from 216 on are unused.
  EXPECT_EQ(h.GetPalette()->entries[36 * 1 + 6 * 2 + 3], (PALETTEENTRY{51, 102, 153, 0}));
  EXPECT_EQ(h.GetPalette()->entries[215], (PALETTEENTRY{255, 255, 255, 0}));
  EXPECT_EQ(h.GetPalette()->entries[216], PALETTEENTRY{});
  EXPECT_FALSE(h.IsInfiniteLoop());
  EXPECT_EQ(h.LoopCount(), 12) << "Init leaves the loop count";
}

TEST(GifHdr, ColorsAndLoopSetters) {
  CGifHdr h;
  const auto entries = Ramp(256);
  ASSERT_TRUE(h.Init(4, 4, 16, 10, entries.data()));
  PALETTEENTRY out[8];
  EXPECT_EQ(h.GetColors(12, 8, out), 4) << "stops at the colour count";
  EXPECT_EQ(out[0].peRed, 12);
  EXPECT_EQ(h.GetColors(16, 8, out), 0);
  int count = 300;
  // The count is taken by reference and the clamped value is written back, which is why it needs a
  // variable. The clamp also keeps the read within the 256 entries of the ramp.
  h.SetColors(count, entries.data());
  EXPECT_EQ(count, 256);
  count = 8;
  h.SetColors(count, entries.data());
  EXPECT_EQ(h.ColorCount(), 8);
  EXPECT_EQ(h.Background(), 0) << "background 10 no longer below the count";
  for (auto [in, stored] : {std::pair{-4, 0}, {70000, 65535}, {5, 5}}) {
    h.SetLoopCount(in);
    EXPECT_EQ(in, stored);
    EXPECT_EQ(h.LoopCount(), stored);
  }
}

TEST(GifHdr, FillBackgroundOnlyInsideTheScreen) {
  CGifHdr h;
  std::vector<PALETTEENTRY> e = {{1, 2, 3, 0}, {200, 100, 50, 0}};
  ASSERT_TRUE(h.Init(2, 2, 2, 1, e.data()));
  std::vector<uint8_t> rgb(3 * 3 * 2, 7);  // rect (1, 1) 3 × 2: only (1, 1) is on screen
  h.FillBackground(QRect(1, 1, 3, 2), rgb.data());
  EXPECT_EQ(std::vector<uint8_t>(rgb.begin(), rgb.begin() + 3), (std::vector<uint8_t>{200, 100, 50}));
  // Six pixels are 18 bytes; one pixel is painted, so 15 keep the marker 7, a value the background
  // colour does not contain.
  EXPECT_EQ(std::count(rgb.begin(), rgb.end(), 7), 15);
  h.FillBackground(QRect(5, 5, 3, 2), rgb.data());  // nothing on screen: untouched
  EXPECT_EQ(std::count(rgb.begin(), rgb.end(), 7), 15);
}

// Builds a one-frame node; `pixels` holds w × h palette indices row by row, and transparent -1
// means none.
CGifNode MakeImage(int w, int h, std::vector<uint8_t> pixels, int transparent = -1, int left = 0, int top = 0) {
  CGifNode n;
  EXPECT_TRUE(n.MakeImage(
      {.width = w, .height = h, .pixels = std::move(pixels), .left = left, .top = top, .transparent = transparent}));
  return n;
}

// One node is reused throughout, so each Make call must replace the kind, name and data left by
// the one before. An empty name selects the default for the kind.
TEST(GifNode, MakeSetsNamesAndKinds) {
  CGifNode n;
  ASSERT_TRUE(n.MakeComment(std::string("hi"), QString(), false));
  EXPECT_TRUE(n.IsComment());
  EXPECT_EQ(n.GetName(), "Comment");
  EXPECT_STREQ(n.GetCommentText(), "hi");
  ASSERT_TRUE(n.MakeComment(std::nullopt, QString(), true));
  EXPECT_EQ(n.GetName(), "Personal comment");
  EXPECT_TRUE(n.IsPersonalComment());
  EXPECT_EQ(n.GetCommentText(), nullptr);
  ASSERT_TRUE(n.MakeImage({.width = 1, .height = 1, .pixels = {0}}));
  EXPECT_FALSE(n.IsComment());
  EXPECT_EQ(n.GetName(), "Frame");
  ASSERT_TRUE(
      n.MakeImage({.width = 1, .height = 1, .pixels = {0}, .nameOrPath = "/pics/walk/step1.bmp", .namedByPath = true}));
  EXPECT_EQ(n.GetName(), "step1.bmp");
  ASSERT_NE(n.GetSourcePath(), nullptr);
  EXPECT_EQ(*n.GetSourcePath(), "/pics/walk/step1.bmp");
  n.SetName(QString(400, QLatin1Char('x')));
  EXPECT_EQ(n.GetName().size(), 347);
  n.SetDelay(9);
  ASSERT_TRUE(n.MakeComment(std::nullopt, "named", false));
  EXPECT_EQ(n.GetName(), "named");
  EXPECT_EQ(n.GetSourcePath(), nullptr) << "the image record went with MakeComment";
  n.SetDelay(5);  // setters on the wrong kind do nothing
  EXPECT_EQ(n.GetDelay(), 0);
  EXPECT_FALSE(n.SetLocalPalette(2, nullptr));
}

TEST(GifNode, ValueSettersClamp) {
  CGifNode n = MakeImage(1, 1, {0}, 9);
  n.SetTransparentIndex(-1);
  EXPECT_EQ(n.GetTransparentIndex(), -1);
  EXPECT_EQ(n.GetRememberedTransparentIndex(), 9);
  // Clearing twice must not overwrite the remembered index with -1, or the 9 could not be
  // restored.
  n.SetTransparentIndex(-1);
  EXPECT_EQ(n.GetRememberedTransparentIndex(), 9);
  n.SetTransparentIndex(300);
  EXPECT_EQ(n.GetTransparentIndex(), 255);
  n.SetTransparentIndex(-5);
  EXPECT_EQ(n.GetTransparentIndex(), -1);
  EXPECT_EQ(n.GetRememberedTransparentIndex(), 255);
  // An unknown disposal becomes 0 instead of the nearest valid value, so 4 gives 0, not 3. The
  // delay below is clamped to the ends of 0..65535.
  for (auto [in, stored] : {std::pair{7, 0}, {-1, 0}, {3, 3}, {4, 0}}) {
    n.SetDisposal(in);
    EXPECT_EQ(n.GetDisposal(), stored) << in;
  }
  for (auto [in, stored] : {std::pair{65536, 65535}, {-3, 0}, {250, 250}}) {
    n.SetDelay(in);
    EXPECT_EQ(n.GetDelay(), stored) << in;
  }
}

TEST(GifNode, LocalPaletteKeepsAtLeastTwoEntries) {
  CGifNode n = MakeImage(1, 1, {0});
  EXPECT_EQ(n.GetLocalPalette(), nullptr);
  const PALETTEENTRY one{10, 20, 30, 0};
  // The count is raised to 2, but only one entry exists to be read; the second is zero.
  ASSERT_TRUE(n.SetLocalPalette(1, &one));
  EXPECT_EQ(n.GetLocalPalette()->count, 2);
  EXPECT_EQ(n.GetLocalPalette()->entries[0], one);
  EXPECT_EQ(n.GetLocalPalette()->entries[1], PALETTEENTRY{});
  auto handle = n.MakeLocalPaletteHandle();
  ASSERT_TRUE(handle);
  EXPECT_EQ(handle->GetEntryCount(), 2);
}

TEST(GifNode, MarkUsedIndices) {
  // Left uninitialised on purpose of the check below: four pixels use three different indices, so
  // the call itself must set the other 253 marks to 0. A used index gets 1, or 2 if it is the
  // transparent one.
  uint8_t marks[256];
  MakeImage(2, 2, {1, 1, 4, 200}, 5).MarkUsedIndices(marks);
  EXPECT_EQ(marks[1], 1);
  EXPECT_EQ(marks[4], 1);
  EXPECT_EQ(marks[200], 1);
  EXPECT_EQ(marks[5], 0) << "unused transparent index";
  EXPECT_EQ(std::count(marks, marks + 256, 0), 253);
  MakeImage(2, 2, {1, 5, 5, 0}, 5).MarkUsedIndices(marks);
  EXPECT_EQ(marks[5], 2);
  EXPECT_EQ(marks[0], 1);
}

TEST(GifNode, GeometryHelpers) {
  CGifNode n = MakeImage(4, 3, std::vector<uint8_t>(12, 0), -1, 10, 20);
  EXPECT_EQ(n.GetFrameRect(), QRect(10, 20, 4, 3));
  QPoint p(11, 22);
  n.ToFramePoint(p);
  EXPECT_EQ(p, QPoint(1, 2));
  QRect r(12, 21, 5, 5);
  n.ToFrameRect(r);
  EXPECT_EQ(r, QRect(2, 1, 5, 5));
  // The 4 × 3 image has columns 0..3 and rows 1..2 left from (2, 1), so 5 × 5 shrinks to 2 × 2.
  // With no overlap the call returns false and leaves the rectangle alone.
  ASSERT_TRUE(n.ClipToImage(r));
  EXPECT_EQ(r, QRect(2, 1, 2, 2));
  QRect outside(8, 8, 2, 2);
  EXPECT_FALSE(n.ClipToImage(outside));
  EXPECT_EQ(outside, QRect(8, 8, 2, 2));
}

TEST(GifNode, DrawingHonoursTransparencyPaletteAndByteOrder) {
  // 2 × 1 frame at (1, 0) with pixels {3, 1}, transparent 1; buffer covers (0, 0) 3 × 1.
  std::vector<PALETTEENTRY> global(256);
  global[3] = {30, 31, 32, 0};
  global[1] = {10, 11, 12, 0};
  CGifNode n = MakeImage(2, 1, {3, 1}, 1, 1, 0);
  std::vector<uint8_t> rgb(9, 0xEE);
  n.DrawToRgb(global.data(), QRect(0, 0, 3, 1), rgb.data(), false);
  EXPECT_EQ(rgb, (std::vector<uint8_t>{0xEE, 0xEE, 0xEE, 30, 31, 32, 0xEE, 0xEE, 0xEE}));
  // The opaque form also paints index 1, and the last argument swaps to blue first: (30, 31, 32)
  // is stored as 32, 31, 30.
  n.DrawOpaqueToRgb(global.data(), QRect(0, 0, 3, 1), rgb.data(), true);
  EXPECT_EQ(rgb, (std::vector<uint8_t>{0xEE, 0xEE, 0xEE, 32, 31, 30, 12, 11, 10}));
  const PALETTEENTRY local[4] = {{}, {}, {}, {90, 91, 92, 0}};
  ASSERT_TRUE(n.SetLocalPalette(4, local));
  // The rectangle starts at the frame's own corner, so index 3 lands in the first three bytes of
  // the buffer.
  n.DrawToRgb(global.data(), QRect(1, 0, 1, 1), rgb.data(), false);
  EXPECT_EQ(std::vector<uint8_t>(rgb.begin(), rgb.begin() + 3), (std::vector<uint8_t>{90, 91, 92}))
      << "the local palette wins";

  std::vector<uint8_t> indices(3, 0x77);
  n.CopyIndicesTo(QRect(0, 0, 3, 1), indices.data());
  EXPECT_EQ(indices, (std::vector<uint8_t>{0x77, 3, 0x77}));
  // Without a transparent index, the 1 that was skipped above is copied as well.
  n.SetTransparentIndex(-1);
  n.CopyIndicesTo(QRect(0, 0, 3, 1), indices.data());
  EXPECT_EQ(indices, (std::vector<uint8_t>{0x77, 3, 1}));
}

TEST(RowConvert, KeyedCopyOfThreeBytePixels) {
  const uint8_t src[6] = {1, 2, 3, 4, 5, 6};
  const uint8_t key[2] = {9, 8};
  uint8_t dst[6] = {};
  // Two pixels of three bytes each. The first pixel's key is 9, so its target bytes stay 0; the
  // second's is 8, so 4, 5, 6 are copied. A key of -1 matches no byte, and the whole row is
  // copied.
  document::CopyKeyedRow(src, key, 2, 3, dst, 9);
  EXPECT_EQ(std::vector<uint8_t>(dst, dst + 6), (std::vector<uint8_t>{0, 0, 0, 4, 5, 6}));
  document::CopyKeyedRow(src, key, 2, 3, dst, -1);
  EXPECT_EQ(std::vector<uint8_t>(dst, dst + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

}  // namespace
