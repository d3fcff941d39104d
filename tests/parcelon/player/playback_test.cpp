// Frame timing, composition and placement, without a window.
#include "parcelon/show/playback.h"
#include "parcelon/player/animation_frames.h"
#include "parcelon/player/frame_composer.h"
#include "parcelon/player/message_layout.h"
#include "parcelon/player/placement.h"
#include "tests/parcelon/player/player_fixtures.h"

#include <gtest/gtest.h>

using namespace parcelon;

namespace {

TEST(Playback, DelaysPassesAndTheEnd) {
  EXPECT_EQ(FrameDelayMs(0), 100);  // "as fast as possible" is shown as browsers show it
  EXPECT_EQ(FrameDelayMs(1), 100);
  EXPECT_EQ(FrameDelayMs(2), 20);
  // Delays are stored in hundredths of a second; from 2 upwards they are simply multiplied by 10,
  // up to the largest 16-bit value.
  EXPECT_EQ(FrameDelayMs(65535), 655350);
  CPlayback play({100, 200, 100, 100}, 2);
  play.Start(1000);
  EXPECT_EQ(play.PassDurationMs(), 500);
  struct Step {
    int64_t at;
    int frame, pass;
    bool finished;
  };
  // From the start at 1000 the frames are due at 1100, 1300, 1400 and 1500. A frame changes
  // exactly at its due time, not after it. At 2000 both passes are over, and the last frame and
  // pass stay in place instead of moving on to frame 0.
  const Step steps[] = {{1099, 0, 0, false}, {1100, 1, 0, false}, {1299, 1, 0, false}, {1300, 2, 0, false},
                        {1400, 3, 0, false}, {1500, 0, 1, false}, {1999, 3, 1, false}, {2000, 3, 1, true}};
  for (const Step& s : steps) {
    play.Advance(s.at);
    EXPECT_EQ(play.Frame(), s.frame) << s.at;
    EXPECT_EQ(play.Pass(), s.pass) << s.at;
    EXPECT_EQ(play.Finished(), s.finished) << s.at;
  }
  // Progress follows from the time passed in, not from the current frame: (1500 - 1000) / 500 is
  // 1, although play has already ended.
  EXPECT_DOUBLE_EQ(play.FirstPassProgress(1500), 1.0);
}

TEST(Playback, StepsAreCountedAndALateTimerRestartsTheSchedule) {
  CPlayback play({100, 100, 100}, 0);  // for ever
  play.Start(0);
  // The result counts the frames stepped over: those due at 100 and 200.
  EXPECT_EQ(play.Advance(250), 2);
  EXPECT_DOUBLE_EQ(play.FirstPassProgress(150), 0.5);
  // The next time is counted from the due time 200, not from the call at 250, so small delays
  // don't add up.
  EXPECT_EQ(play.NextDueMs(), 300);
  play.Advance(60'000);  // the machine was asleep for a minute
  EXPECT_FALSE(play.Finished());
  // The schedule starts again at the late call, 60,000 + 100, instead of running through the
  // hundreds of frames missed.
  EXPECT_EQ(play.NextDueMs(), 60'100);
  EXPECT_EQ(play.Advance(60'050), 0);
}

TEST(FrameComposer, FramesAreComposedAsBrowsersDo) {
  for (int thirdDisposal : {3, 4}) {  // 4 is read as "restore previous" like 3
    const QByteArray bytes = parceltest::FourFrameGif(thirdDisposal);
    GifPicture gif;
    ASSERT_TRUE(ReadGifFrames(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), gif));
    CFrameComposer composer(CanvasSizeOf(gif));
    ASSERT_EQ(composer.CanvasSize(), QSize(4, 2));
    for (int pass = 0; pass < 2; ++pass)  // a new pass starts from a clear canvas
      for (int frame = 0; frame < 4; ++frame) {
        // Each canvas depends on the frame before it, so the order matters: frame 2 shows the gap
        // frame 1 left when cleared, and frame 3 no longer has frame 2's colour 3.
        composer.ShowFrame(frame, gif.frames[size_t(frame)]);
        EXPECT_EQ(composer.Canvas(), parceltest::ExpectedCanvas(frame))
            << "disposal " << thirdDisposal << " frame " << frame;
      }
  }
}

TEST(FrameComposer, FramesOutsideTheScreenAreClippedAndAZeroScreenTakesTheFirstFrame) {
  using namespace parceltest;
  // The 3 × 3 image starts at (1,1) on a 2 × 2 screen, so only its first pixel lands on the
  // canvas.
  const QByteArray outside = Screen(2, 2, 2) + PlacedImage(1, 1, 3, 3, std::vector<int>(9, 2)) + ";";
  const QByteArray noScreen = Screen(0, 0, 2) + PlacedImage(1, 0, 2, 3, std::vector<int>(6, 3)) + ";";
  GifPicture a, b;
  ASSERT_TRUE(ReadGifFrames(reinterpret_cast<const uint8_t*>(outside.constData()), size_t(outside.size()), a));
  ASSERT_TRUE(ReadGifFrames(reinterpret_cast<const uint8_t*>(noScreen.constData()), size_t(noScreen.size()), b));
  const QImage ca = FirstFrameImage(a), cb = FirstFrameImage(b);
  EXPECT_EQ(ca.pixel(1, 1), TableColor(2));
  EXPECT_EQ(ca.pixel(0, 0), 0u);
  // Without a screen size the canvas reaches to the frame's far corner, 1 + 2 wide and 0 + 3 high,
  // and column 0 stays transparent.
  EXPECT_EQ(cb.size(), QSize(3, 3));
  EXPECT_EQ(cb.pixel(0, 0), 0u);
  EXPECT_EQ(cb.pixel(2, 2), TableColor(3));
}

// Frames decoded one at a time as the player shows them compose like the whole file decoded.
TEST(AnimationFrames, OneAtATimeInOrderAndOutOfOrder) {
  const QByteArray bytes = parceltest::FourFrameGif();
  CAnimationFrames frames;
  ASSERT_TRUE(frames.Open(bytes, {}));
  EXPECT_EQ(frames.Count(), 4);
  EXPECT_EQ(frames.CanvasSize(), QSize(4, 2));
  // The third frame's stored delay is 0 and comes out as 100.
  EXPECT_EQ(frames.DelaysMs(), (std::vector<int>{100, 200, 100, 300}));
  CFrameComposer composer(frames.CanvasSize());
  // The second round makes the decoder go back from frame 3 to frame 0.
  for (int frame : {0, 1, 2, 3, 0, 1, 2, 3}) {
    composer.ShowFrame(frame, frames.Decode(frame));
    EXPECT_EQ(composer.Canvas(), parceltest::ExpectedCanvas(frame)) << frame;
  }
  EXPECT_EQ(frames.Decode(2).image.left, 0);  // a jump back reads from the top
  EXPECT_EQ(frames.Decode(2).image.pixels.size(), 2u);
  EXPECT_EQ(frames.Decode(1).image.left, 1);
  // A file without a single image is refused at opening, as is one that ends after its signature.
  EXPECT_FALSE(frames.Open(parceltest::Screen(4, 2, 2) + ";", {}));
  EXPECT_FALSE(frames.Open(QByteArray("GIF89a"), {}));
}

TEST(Placement, PositionCodesAndTravel) {
  const QRect area(10, 20, 800, 600);
  const QSize window(100, 50);
  // Code 0 is the centre, 1 to 3 go down the left edge, 4 and 5 are top and bottom centre, and 6
  // to 8 go down the right edge. The far positions leave room for the window: 10 + 800 - 100 = 710
  // and 20 + 600 - 50 = 570.
  const QPoint expected[9] = {{360, 295}, {10, 20},  {10, 295},  {10, 570}, {360, 20},
                              {360, 570}, {710, 20}, {710, 295}, {710, 570}};
  for (uint32_t code = 0; code < 9; ++code) {
    EXPECT_EQ(PositionFor(code, area, window, {}), expected[code]) << code;
    EXPECT_EQ(PositionFor(code, area, QSize(900, 700), {}), QPoint(10, 20)) << "larger than the area, code " << code;
  }
  uint32_t numbers[] = {1000, 7};
  int next = 0;
  // The first number picks x and the second y. There are 800 - 100 + 1 = 701 places across, so
  // 1000 gives 299 and x is 309.
  EXPECT_EQ(PositionFor(kPositionRandom, area, window, [&] { return numbers[next++]; }),
            QPoint(10 + 1000 % 701, 20 + 7));
  EXPECT_EQ(TravelPoint({0, 100}, {300, 0}, 0.5), QPoint(150, 50));
  // Progress beyond 1 stays at the end point.
  EXPECT_EQ(TravelPoint({0, 100}, {300, 0}, 2.0), QPoint(300, 0));
}

TEST(MessageLayout, TheTextBoxScalesWithThePicture) {
  const uint32_t standard[4] = {20, 20, 220, 220};
  // The values are left, top, right and bottom on a 240 × 240 picture. QRect's second corner is
  // inclusive, hence 219 for an edge at 220.
  EXPECT_EQ(TextBoxRect(standard, QSize(240, 240)), QRect(QPoint(20, 20), QPoint(219, 219)));
  EXPECT_EQ(TextBoxRect(standard, ShowSize{480, 120}), (ShowRect{40, 10, 400, 100}));
  // The right edge lies left of the left one and the bottom far outside, so the standard box is
  // used instead.
  const uint32_t broken[4] = {220, 20, 20, 5000};
  EXPECT_EQ(TextBoxRect(broken, ShowSize{240, 240}), TextBoxRect(standard, ShowSize{240, 240}));
  PackageTrailer t;
  t.defaultSize = 1;
  EXPECT_EQ(MessageWindowSize(t, QSize(160, 100)), QSize(160, 100));
  // With no picture to take the size from, the default is 240 × 240.
  EXPECT_EQ(MessageWindowSize(t, ShowSize{}), (ShowSize{240, 240}));
  t.defaultSize = 0, t.width = 300, t.height = 80;
  EXPECT_EQ(MessageWindowSize(t, QSize(160, 100)), QSize(300, 80));
}

}  // namespace
