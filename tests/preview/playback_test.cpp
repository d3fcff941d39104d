// Frame stepping, due times and passes, on a clock the test moves by hand.
#include "quillet/preview/playback.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Plays with every frame shown exactly when due; the loop texts seen, one per pass
// started, up to `maxPasses` (then stopped by hand).
QStringList PlayPasses(CPlayback& playback, int maxPasses, int* framesShown) {
  QStringList texts;
  *framesShown = 0;
  playback.Start(1000);
  texts << playback.LoopText();
  while (playback.IsPlaying()) {
    ++*framesShown;
    if (!playback.Shown(playback.Due())) continue;
    if (!playback.IsPlaying()) break;
    if (playback.PassesDone() == maxPasses) {
      playback.Stop();
      break;
    }
    texts << playback.LoopText();
  }
  return texts;
}

TEST(Playback, PassesFollowTheLoopCount) {
  const struct {
    const char* name;
    int loopCount;
    bool infinite;
    QStringList texts;
  } cases[] = {
      {"no looping block: once", 0, false, {"(Loop 1 of 1)"}},
      {"loop count 1: twice", 1, false, {"(Loop 1 of 2)", "(Loop 2 of 2)"}},
      {"loop count 2: three times", 2, false, {"(Loop 1 of 3)", "(Loop 2 of 3)", "(Loop 3 of 3)"}},
      {"loop count 3: four times", 3, false, {"(Loop 1 of 4)", "(Loop 2 of 4)", "(Loop 3 of 4)", "(Loop 4 of 4)"}},
      {"for ever: until stopped", 0, true, {"(Loop 1)", "(Loop 2)", "(Loop 3)", "(Loop 4)", "(Loop 5)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPlayback playback({5, 0, 10}, c.loopCount, c.infinite);
    int shown = 0;
    EXPECT_EQ(PlayPasses(playback, 5, &shown), c.texts);
    EXPECT_EQ(shown, 3 * int(c.texts.size()));
    EXPECT_FALSE(playback.IsPlaying());
    EXPECT_EQ(playback.CurrentFrame(), 0);  // a finished play rests on frame 0
  }
}

TEST(Playback, FramesAreDueFromThePassStartWhateverTheDrawingTook) {
  // Waits: 250 ms, 1 ms (delay 0), 100 ms.
  CPlayback playback({25, 0, 10}, 1, false);
  playback.Start(1000);
  EXPECT_EQ(playback.Due(), 1000u);
  playback.Shown(1040);  // drawn 40 ms late: the next frame keeps its time
  EXPECT_EQ(playback.Due(), 1250u);
  playback.Shown(1250);
  EXPECT_EQ(playback.Due(), 1251u);
  EXPECT_TRUE(playback.Shown(1300));  // end of the first pass
  EXPECT_EQ(playback.Due(), 1351u);   // the second pass starts when the last wait is over
  EXPECT_EQ(playback.CurrentFrame(), 0);
  EXPECT_FALSE(playback.IsFirstPass());
  // Far behind (the machine stood still): the schedule moves to the late frame.
  const uint32_t late = 1351 + CPlayback::kResyncMs + 500;
  playback.Shown(late);
  EXPECT_EQ(playback.Due(), late + 250);
}

TEST(Playback, WaitAfterAFrameIsItsDelayInMillisecondsAtLeastOne) {
  CPlayback playback({0, 1, 25, 65535}, 0, false);
  EXPECT_EQ(playback.WaitAfter(0), 1u);
  EXPECT_EQ(playback.WaitAfter(1), 10u);
  EXPECT_EQ(playback.WaitAfter(2), 250u);
  EXPECT_EQ(playback.WaitAfter(3), 655350u);
}

}  // namespace
