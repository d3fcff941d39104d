#include "quillet/optimize/redundant_pixels.h"

#include "libs/common/common_strings.h"
#include "libs/common/error_slot.h"
#include "quillet/optimize/composite.h"
#include "quillet/optimize/progress_slot.h"

#include <gtest/gtest.h>

#include <random>

using namespace optimize;

namespace {

constexpr int kW = 8, kH = 6;

FinalPalette Palette(int count) {
  FinalPalette p;
  p.count = count;
  for (int i = 0; i < count; ++i)
    p.entries[size_t(i)] = PALETTEENTRY{uint8_t(i * 10 + 5), uint8_t(i * 3), uint8_t(200 - i), 0};
  return p;
}

FrameRecord Frame(int index, int disposal = 1, int delay = 10, int width = kW, int height = kH) {
  FrameRecord f;
  f.width = width;
  f.height = height;
  f.disposal = disposal;
  f.delay = delay;
  f.localCount = 0;
  f.pixels.assign(size_t(width) * size_t(height), uint8_t(index));
  return f;
}

void SetPixel(FrameRecord& f, int x, int y, int index) {
  f.pixels[size_t(y) * size_t(f.width) + size_t(x)] = uint8_t(index);
}

void SetTransparent(FrameRecord& f, int index) {
  f.transparencyFlag = 1;
  f.transparentIndex = index;
}

CompositeInput Composite(const std::vector<FrameRecord>& frames, const FinalPalette& pal) {
  CompositeInput in;
  in.screenWidth = kW * 3;
  in.screenHeight = kH * 3;
  for (const FrameRecord& f : frames) {
    if (f.dropped) continue;
    CompositeFrame c{f.left,     f.top,  f.width, f.height, f.pixels, {}, f.transparencyFlag ? f.transparentIndex : -1,
                     f.disposal, f.delay};
    const int n = 256;
    for (int i = 0; i < n; ++i) {
      const PALETTEENTRY& e = FrameColor(f, pal, i);
      c.colors.push_back((uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue);
    }
    in.frames.push_back(std::move(c));
  }
  return in;
}

std::vector<ShownImage> Shown(const std::vector<FrameRecord>& frames, const FinalPalette& pal) {
  return MergeTimeline(CompositeFrames(Composite(frames, pal)));
}

struct Stage {
  std::vector<FrameRecord> frames;
  FinalPalette pal = Palette(20);
  OptimizerOptions options;
  bool ok = false;
  std::vector<ShownImage> before, after;

  void Go() {
    before = Shown(frames, pal);
    std::vector<uint8_t> map(size_t(kW) * size_t(kH * 3));
    COptimizerRun run;
    ok = RemoveRedundantPixels(frames, pal, map, run, options);
    after = Shown(frames, pal);
  }
};

}  // namespace

TEST(FindNeededBounds, BoxOfNonZeroCells) {
  struct Case {
    std::vector<uint8_t> map;
    int w, h;
    bool found;
    NeededBox box;
  };
  const Case cases[] = {
      {{0, 0, 0, 0, 0, 0}, 3, 2, false, {}},
      {{0, 0, 0, 0, 1, 0}, 3, 2, true, {1, 1, 1, 1}},
      {{1, 0, 0, 0, 0, 0, 0, 0, 1}, 3, 3, true, {0, 0, 2, 2}},
      // An L: top row right cell, bottom row left cell.
      {{0, 0, 1, 0, 0, 0, 1, 0, 0}, 3, 3, true, {0, 0, 2, 2}},
      {{0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 0}, 4, 3, true, {0, 1, 3, 2}},
      {{0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0}, 4, 3, true, {1, 1, 3, 2}},
  };
  for (const Case& c : cases) {
    NeededBox box{-1, -1, -1, -1};
    ASSERT_EQ(FindNeededBounds(c.map.data(), c.w, c.h, &box), c.found);
    if (!c.found) continue;
    EXPECT_EQ(box.left, c.box.left);
    EXPECT_EQ(box.top, c.box.top);
    EXPECT_EQ(box.right, c.box.right);
    EXPECT_EQ(box.bottom, c.box.bottom);
  }
}

TEST(RemoveRedundantPixels, IdenticalFramesAreDroppedAndTheirDelaysGoToTheNearestKeptFrame) {
  Stage r;
  r.frames = {Frame(3, 1, 10), Frame(3, 1, 20), Frame(3, 0, 30)};
  r.Go();
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.frames[0].dropped);
  EXPECT_TRUE(r.frames[1].dropped);
  EXPECT_TRUE(r.frames[2].dropped);
  EXPECT_EQ(r.frames[0].delay, 60);
  EXPECT_EQ(r.after.size(), 1u);
  EXPECT_EQ(r.before[0].pixels, r.after[0].pixels);
}

TEST(RemoveRedundantPixels, IdenticalFramesMergeOnlyWhereABrowserPlaysThemTheSame) {
  // A browser shows delays of 0 and 1 for 10 hundredths: size-driven runs merge an identical
  // frame only when its browser time and the kept frame's add up to the merged frame's.
  struct Case {
    int keptDelay, droppedDelay;
    bool sizeDriven, dropped;
    int mergedDelay;
  };
  const Case cases[] = {
      {10, 20, true, true, 30}, {2, 2, true, true, 4},  {0, 0, true, false, 0}, {1, 5, true, false, 1},
      {5, 0, true, false, 5},   {0, 0, false, true, 0}, {1, 1, false, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keptDelay << "+" << c.droppedDelay << " size-driven " << c.sizeDriven);
    Stage r;
    r.options.sizeDriven = c.sizeDriven;
    r.frames = {Frame(3, 1, c.keptDelay), Frame(3, 1, c.droppedDelay)};
    const auto browserBefore = BrowserTimeline(CompositeFrames(Composite(r.frames, r.pal)));
    r.Go();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.frames[1].dropped, c.dropped);
    EXPECT_EQ(r.frames[0].delay, c.mergedDelay);
    EXPECT_EQ(r.before[0].delay, r.after[0].delay);
    if (!c.sizeDriven) continue;
    const auto browserAfter = BrowserTimeline(CompositeFrames(Composite(r.frames, r.pal)));
    ASSERT_EQ(browserAfter.size(), 1u);
    EXPECT_EQ(browserAfter[0].delay, browserBefore[0].delay);
  }
}

TEST(RemoveRedundantPixels, OneChangedPixelLeavesAOnePixelFrameThere) {
  Stage r;
  r.frames = {Frame(3), Frame(3)};
  SetPixel(r.frames[1], 5, 4, 7);
  r.Go();
  ASSERT_TRUE(r.ok);
  const FrameRecord& f = r.frames[1];
  EXPECT_EQ(f.left, 5);
  EXPECT_EQ(f.top, 4);
  EXPECT_EQ(f.width, 1);
  EXPECT_EQ(f.height, 1);
  EXPECT_EQ(f.pixels, std::vector<uint8_t>{7});
  EXPECT_EQ(f.transparencyFlag, 0);
  EXPECT_EQ(r.frames[0].delay, 10);
}

TEST(RemoveRedundantPixels, NothingAfterAFrameClearedToBackgroundIsRedundant) {
  Stage r;
  r.frames = {Frame(3, 2), Frame(3)};
  r.Go();
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.frames[1].dropped);
  EXPECT_EQ(r.frames[1].width, kW);
  EXPECT_EQ(r.frames[1].height, kH);
  EXPECT_EQ(r.frames[1].pixels, Frame(3).pixels);
}

TEST(RemoveRedundantPixels, AFrameRestoredToPreviousIsLookedPast) {
  Stage r;
  r.frames = {Frame(3), Frame(9, 3), Frame(3)};
  SetPixel(r.frames[2], 2, 1, 4);
  r.Go();
  ASSERT_TRUE(r.ok);
  const FrameRecord& f = r.frames[2];
  EXPECT_EQ(f.left, 2);
  EXPECT_EQ(f.top, 1);
  EXPECT_EQ(f.width * f.height, 1);
  EXPECT_EQ(r.before.size(), r.after.size());
  for (size_t i = 0; i < r.before.size(); ++i) EXPECT_EQ(r.before[i].pixels, r.after[i].pixels) << i;
}

// Frames restored to previous, each covering the one before: a frame left in place instead
// would be what the next frame's restoring brings back, so frame 3 (drawn elsewhere) would
// show frame 1 where the screen was empty. Only a next frame that is not restored lets the
// disposal go.
TEST(RemoveRedundantPixels, ARestoredFrameBeforeARestoredFrameKeepsItsDisposal) {
  for (const int nextDisposal : {3, 1}) {
    SCOPED_TRACE(nextDisposal);
    Stage r;
    r.options = OptimizerOptions::Smallest();
    r.frames = {Frame(3, 3), Frame(4, 3), Frame(5, nextDisposal), Frame(6, 1, 10, 2, 2)};
    r.frames[3].left = kW + 2;  // beside the others: the screen under them shows through
    r.Go();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.frames[1].disposal, nextDisposal == 3 ? 3 : 1);
    ASSERT_EQ(r.before.size(), r.after.size());
    for (size_t i = 0; i < r.before.size(); ++i) EXPECT_EQ(r.before[i].pixels, r.after[i].pixels) << i;
  }
}

// Frame 2 shows what was there before frame 1, which is restored away after its time;
// giving frame 2's time to frame 1 would show frame 1 instead. Frame 2 stays, as one pixel.
TEST(RemoveRedundantPixels, AFrameAfterARestoredFrameKeepsItsTimeOnScreen) {
  Stage r;
  r.frames = {Frame(3, 1, 10), Frame(9, 3, 20), Frame(3, 1, 30)};
  r.Go();
  ASSERT_TRUE(r.ok);
  EXPECT_FALSE(r.frames[2].dropped);
  EXPECT_EQ(r.frames[1].delay, 20);
  EXPECT_EQ(r.frames[2].width * r.frames[2].height, 1);
  ASSERT_EQ(r.before.size(), r.after.size());
  for (size_t i = 0; i < r.before.size(); ++i) {
    EXPECT_EQ(r.before[i].pixels, r.after[i].pixels) << i;
    EXPECT_EQ(r.before[i].delay, r.after[i].delay) << i;
  }
}

// Clearing to background covers the frame's rectangle; cropping it would leave the rest
// of the old rectangle on screen for the next frame.
TEST(RemoveRedundantPixels, AFrameClearedToBackgroundKeepsItsRectangle) {
  Stage r;
  r.frames = {Frame(3, 1), Frame(3, 2), Frame(5, 1, 10, 2, 2)};
  SetPixel(r.frames[1], 0, 0, 6);
  r.frames[2].left = 6;
  r.frames[2].top = 4;
  r.Go();
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.frames[1].width, kW);
  EXPECT_EQ(r.frames[1].height, kH);
  ASSERT_EQ(r.before.size(), r.after.size());
  for (size_t i = 0; i < r.before.size(); ++i) EXPECT_EQ(r.before[i].pixels, r.after[i].pixels) << i;
}

// A sprite on a transparent screen: frame 1 adds one pixel and is cleared to background,
// frame 2 draws the sprite narrower. Frame 1's clearing need not reach the columns frame 2
// paints over (the screen between the two is never shown), unless frame 2 is restored to
// previous, which would bring back what was not cleared. (Frame 3 follows, beside the
// sprite, so that frame 2's disposal is carried out and seen.)
TEST(RemoveRedundantPixels, AClearingStopsWhereTheNextFramePaints) {
  struct Case {
    int nextDisposal;
    int left, width;  // frame 1's rectangle after the stage
  };
  for (const Case c : {Case{1, 1, 5}, Case{2, 1, 5}, Case{3, 0, 6}}) {
    SCOPED_TRACE(c.nextDisposal);
    Stage r;
    r.options = OptimizerOptions::Smallest();
    r.frames = {Frame(0), Frame(0, 2), Frame(0, c.nextDisposal), Frame(0)};
    for (FrameRecord& f : r.frames) SetTransparent(f, 0);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < 6; ++x) {
        SetPixel(r.frames[0], x, y, 5);
        SetPixel(r.frames[1], x, y, 5);
        if (x < 4) SetPixel(r.frames[2], x, y, 5);
      }
    SetPixel(r.frames[1], 1, 1, 6);
    SetPixel(r.frames[3], 7, 5, 7);
    r.Go();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.frames[1].left, c.left);
    EXPECT_EQ(r.frames[1].width, c.width);
    EXPECT_EQ(r.frames[1].disposal, 2);
    ASSERT_EQ(r.before.size(), r.after.size());
    for (size_t i = 0; i < r.before.size(); ++i) EXPECT_EQ(r.before[i].pixels, r.after[i].pixels) << i;
  }
}

// A frame that draws nothing, after one cleared to background (so it cannot be dropped):
// the editor's rules leave it; size-driven runs keep it as one transparent pixel.
TEST(RemoveRedundantPixels, AllTransparentFrameIsLeftAsItIsOrShrunkToOnePixel) {
  for (const bool sizeDriven : {false, true}) {
    SCOPED_TRACE(sizeDriven);
    Stage r;
    r.options.sizeDriven = sizeDriven;
    r.frames = {Frame(3), Frame(3, 2), Frame(8)};
    SetPixel(r.frames[1], 2, 2, 4);
    SetTransparent(r.frames[2], 8);
    r.Go();
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.frames[2].dropped);
    EXPECT_EQ(r.frames[2].width * r.frames[2].height, sizeDriven ? 1 : kW * kH);
    ASSERT_EQ(r.before.size(), r.after.size());
    for (size_t i = 0; i < r.before.size(); ++i) EXPECT_EQ(r.before[i].pixels, r.after[i].pixels) << i;
  }
}

TEST(RemoveRedundantPixels, FullLocalPaletteGivesNoTransparency) {
  // 17 × 16: column 8 repeats the colour frame 0 shows there (redundant); the other 256
  // pixels use each of the 256 local entries once and differ from frame 0 (needed).
  Stage r;
  FrameRecord f0 = Frame(1, 1, 10, 17, 16);
  FrameRecord f1 = Frame(0, 1, 10, 17, 16);
  f1.localTableFlag = 1;
  f1.localCount = 256;
  for (int i = 0; i < 256; ++i) f1.palette[size_t(i)] = PALETTEENTRY{uint8_t(i), uint8_t(255 - i), 77, 0};
  f1.palette[0] = r.pal.entries[1];
  for (int y = 0; y < 16; ++y) SetPixel(f0, 0, y, 2);
  int next = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 17; ++x) SetPixel(f1, x, y, x == 8 ? 0 : next++);
  r.frames = {f0, f1};
  const std::vector<uint8_t> original = f1.pixels;
  r.Go();
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.frames[1].transparencyFlag, 0);
  EXPECT_EQ(r.frames[1].transparentIndex, -1);
  EXPECT_EQ(r.frames[1].pixels, original);
  EXPECT_EQ(r.frames[1].localCount, 256);
}

TEST(RemoveRedundantPixels, FullGlobalIndicesAppendATransparentEntry) {
  // Frame 1: the top and bottom rows use all 20 global indices on new colours; the rows
  // between repeat frame 0's noise exactly, which is cheaper as one transparent index.
  Stage r;
  FrameRecord f0 = Frame(0, 1, 10, 20, 6), f1 = Frame(0, 1, 10, 20, 6);
  std::mt19937 rng(3);
  for (int y = 1; y < 6; ++y)
    for (int x = 0; x < 20; ++x) {
      const int v = int(rng() % 20);
      SetPixel(f0, x, y, v);
      SetPixel(f1, x, y, v);
    }
  for (int x = 0; x < 20; ++x) {
    SetPixel(f0, x, 0, (x + 1) % 20);
    SetPixel(f1, x, 0, x);
    SetPixel(f0, x, 5, (x + 1) % 20);
    SetPixel(f1, x, 5, x);
  }
  r.frames = {f0, f1};
  r.Go();
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.frames[1].transparencyFlag, 1);
  EXPECT_EQ(r.frames[1].transparentIndex, 20);
  EXPECT_EQ(r.pal.count, 21);
  EXPECT_EQ(r.pal.entries[20], PALETTEENTRY{});
  EXPECT_EQ(r.frames[1].height, 6);
  EXPECT_EQ(r.before[1].pixels, r.after[1].pixels);
}

TEST(RemoveRedundantPixels, KeepsThePixelsWhenTransparencyCompressesWorse) {
  // Frame 1 is flat; frame 0 matches it on every other pixel. Punching those holes would
  // turn a flat run into a checkerboard.
  Stage r;
  FrameRecord f0 = Frame(1), f1 = Frame(1);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if ((x + y) % 2) SetPixel(f0, x, y, 2);
  r.frames = {f0, f1};
  r.Go();
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.frames[1].transparencyFlag, 0);
  EXPECT_EQ(r.frames[1].pixels, f1.pixels);
  EXPECT_EQ(r.pal.count, 20);
}

TEST(RemoveRedundantPixels, OwnTransparentIndexIsUsedForUnchangedPixels) {
  Stage r;
  FrameRecord f0 = Frame(4, 1, 10, 16, 16), f1 = Frame(4, 1, 10, 16, 16);
  SetTransparent(f1, 9);
  std::mt19937 rng(5);
  for (auto& p : f0.pixels) p = uint8_t(rng() % 8);
  f1.pixels = f0.pixels;
  SetPixel(f1, 0, 0, 12);
  SetPixel(f1, 15, 15, 12);
  r.frames = {f0, f1};
  r.Go();
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.frames[1].transparentIndex, 9);
  EXPECT_EQ(r.frames[1].pixels[1], 9);
  EXPECT_EQ(r.before[1].pixels, r.after[1].pixels);
}

namespace {
struct AbortingSink : IProgressSink {
  int steps = 0;
  int abortAt = 0;
  void BeginStage(int, int) override {}
  bool StepOrAbort() override { return ++steps > abortAt; }
  void CompleteStage() override {}
};
}  // namespace

TEST(RemoveRedundantPixels, AbortAndAllocationFailureStopTheStage) {
  {
    Stage r;
    r.frames = {Frame(3), Frame(3), Frame(3)};
    AbortingSink sink;
    sink.abortAt = 1;
    SetProgressSlot(&sink);
    std::vector<uint8_t> map(kW * kH);
    COptimizerRun run;
    EXPECT_FALSE(RemoveRedundantPixels(r.frames, r.pal, map, run));
    SetProgressSlot(nullptr);
    EXPECT_TRUE(r.frames[1].dropped);   // handled before the abort
    EXPECT_FALSE(r.frames[2].dropped);  // never reached
  }
  {
    Stage r;
    r.frames = {Frame(3), Frame(3)};
    SetPixel(r.frames[1], 1, 1, 5);
    std::vector<uint8_t> map(kW * kH);
    COptimizerRun run;
    run.SetFailingAllocation(2);  // buffer B, after the shown-colour map and buffer A
    common::c32ClearDLLErrInfo();
    EXPECT_FALSE(RemoveRedundantPixels(r.frames, r.pal, map, run));
    EXPECT_EQ(common::c32GetDLLErrInfo().id, common::kStrOutOfMemory);
  }
}

// A spinner on a transparent screen, every frame cleared to background: the dots stay where
// they are and only their colours turn. Each clearing is painted over by the next frame's
// dots, so it is not seen; left in place instead, each frame keeps only the dots that change.
// A frame whose clearing shows (the next one leaves a dot out, or is restored to previous)
// keeps it. The last frame's disposal is never carried out (a browser starts each loop on a
// clear screen): it is left in place, and a fourth frame, one dot beside the others, makes
// frame 2's disposal seen.
TEST(RemoveRedundantPixels, AClearingTheNextFramePaintsOverIsLeftInPlace) {
  struct Case {
    const char* name;
    int lastDisposal;
    bool lastLeavesADotOut;
    int settled[4];  // disposals of frames 0..3 after the stage
  };
  const Case cases[] = {
      {"painted over", 2, false, {1, 1, 2, 1}},
      {"a dot left out", 2, true, {1, 2, 2, 1}},
      {"next restored to previous", 3, false, {1, 2, 3, 1}},
  };
  const int dots[][2] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Stage r;
    r.options = OptimizerOptions::Smallest();
    r.frames = {Frame(0, 2), Frame(0, 2), Frame(0, c.lastDisposal), Frame(0, 2)};
    for (FrameRecord& f : r.frames) SetTransparent(f, 0);
    SetPixel(r.frames[3], 3, 3, 9);
    for (int k = 0; k < 3; ++k) {
      for (int d = 0; d < 4; ++d) {
        if (k == 2 && d == 3 && c.lastLeavesADotOut) continue;
        SetPixel(r.frames[size_t(k)], dots[d][0], dots[d][1], 5 + (d + k) % 4);
      }
    }
    r.Go();
    ASSERT_TRUE(r.ok);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(r.frames[size_t(k)].disposal, c.settled[k]) << "frame " << k;
    if (c.settled[0] == 1) {
      EXPECT_LT(r.frames[1].width * r.frames[1].height, kW * kH) << "frame 1 is cropped";
    }
    ASSERT_EQ(r.before.size(), r.after.size());
    for (size_t i = 0; i < r.before.size(); ++i) EXPECT_EQ(r.before[i].pixels, r.after[i].pixels) << i;
  }
}

// A sprite moving over a still, busy background, every frame whole and left in place. A
// sprite frame is better restored to previous: the next frame paints over all it changed,
// and then codes only the sprite at its new place, not also the background where it was.
// Not so for a frame followed by one restored to previous, whose restoring would then bring
// back another screen.
TEST(RemoveRedundantPixels, AMovingSpriteRestoresThePreviousScreen) {
  constexpr int kWidth = 16, kHeight = 12, kSprite = 3;
  for (const int thirdDisposal : {1, 3}) {
    SCOPED_TRACE(thirdDisposal);
    Stage r;
    r.options = OptimizerOptions::Smallest();
    // The background, the sprite at three places, then one pixel in a corner.
    for (int k = 0; k < 4; ++k) {
      r.frames.push_back(Frame(0, k == 3 ? thirdDisposal : 1, 10, kWidth, kHeight));
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) SetPixel(r.frames.back(), x, y, 1 + (x * 7 + y * 13) % 11);
      if (k == 0) continue;
      for (int y = 0; y < kSprite; ++y)
        for (int x = 0; x < kSprite; ++x) SetPixel(r.frames.back(), 4 * k + x, 4 + y, 15);
    }
    r.frames.push_back(Frame(14, 1, 10, 1, 1));
    r.Go();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.frames[1].disposal, 3);
    EXPECT_EQ(r.frames[2].width * r.frames[2].height, kSprite * kSprite);
    EXPECT_EQ(r.frames[2].disposal, thirdDisposal == 3 ? 1 : 3);
    if (thirdDisposal == 1) {
      EXPECT_EQ(r.frames[3].width * r.frames[3].height, kSprite * kSprite);
    }
    ASSERT_EQ(r.before.size(), r.after.size());
    for (size_t i = 0; i < r.before.size(); ++i) EXPECT_EQ(r.before[i].pixels, r.after[i].pixels) << i;
  }
}
