#include "quillet/optimize/composite.h"

#include <gtest/gtest.h>

using namespace optimize;

namespace {

CompositeFrame Frame(int left, int top, int w, int h, uint8_t index, int disposal, int delay, int transparent = -1) {
  CompositeFrame f;
  f.left = left;
  f.top = top;
  f.width = w;
  f.height = h;
  f.pixels.assign(size_t(w * h), index);
  f.colors = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  f.transparentIndex = transparent;
  f.disposal = disposal;
  f.delay = delay;
  return f;
}

CompositeInput Screen(std::vector<CompositeFrame> frames) {
  CompositeInput in;
  in.screenWidth = 4;
  in.screenHeight = 2;
  in.frames = std::move(frames);
  return in;
}

constexpr uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kNone = 0;

}  // namespace

TEST(Composite, DisposalMethodsAsABrowserShowsThem) {
  // Red full screen, then a green 2 × 1 patch with each disposal, then a transparent frame
  // that shows what the disposal left.
  struct Case {
    int disposal;
    uint32_t leftAfter;  // pixel (0, 0) once the patch is disposed of
  };
  for (const Case& c : {Case{0, kGreen}, Case{1, kGreen}, Case{2, kNone}, Case{3, kRed}}) {
    SCOPED_TRACE(c.disposal);
    const auto shown = CompositeFrames(
        Screen({Frame(0, 0, 4, 2, 1, 1, 10), Frame(0, 0, 2, 1, 2, c.disposal, 10), Frame(0, 0, 4, 2, 3, 1, 10, 3)}));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].pixels[0], kGreen);
    EXPECT_EQ(shown[1].pixels[2], kRed);
    EXPECT_EQ(shown[2].pixels[0], c.leftAfter);
    EXPECT_EQ(shown[2].pixels[4], kRed);
  }
}

TEST(Composite, MergedTimelineAndPsnrPairImagesByTime) {
  const CompositeInput three =
      Screen({Frame(0, 0, 4, 2, 1, 1, 10), Frame(0, 0, 4, 2, 1, 1, 20), Frame(0, 0, 1, 1, 2, 1, 5)});
  // The same animation with the repeated frame dropped and its time given to the first.
  const CompositeInput two = Screen({Frame(0, 0, 4, 2, 1, 1, 30), Frame(0, 0, 1, 1, 2, 1, 5)});
  const auto a = MergeTimeline(CompositeFrames(three)), b = MergeTimeline(CompositeFrames(two));
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(a[0].delay, 30);
  EXPECT_EQ(a[0].pixels, b[0].pixels);
  EXPECT_DOUBLE_EQ(MeanPsnr(three, two, 0), 99.0);

  // One of eight pixels off by 255 in one channel on the last image only:
  // MSE = 255² / 24, PSNR = 10·log10(24) dB; the mean over three images.
  CompositeInput changed = three;
  changed.frames[2].pixels[0] = 0;  // black for green
  const double expected = (99.0 + 99.0 + 10.0 * std::log10(24.0)) / 3.0;
  EXPECT_NEAR(MeanPsnr(three, changed, 0), expected, 1e-9);
  EXPECT_EQ(MeanPsnr(three, Screen({}), 0), -1);
}
