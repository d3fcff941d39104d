// The frames chosen in the frame list: the anchor, extending from it, what stays chosen after
// a command, and the numbers the commands are handed.
#include "quillet/image/frame_selection.h"

#include "quillet/document/frame_ranges.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using document::FrameRange;
using namespace image;

TEST(FrameSelection, ExtendsFromTheAnchorAndShowsTheFrameReached) {
  using Step = std::function<void(CFrameSelection&)>;
  struct {
    const char* name;
    std::vector<Step> steps;
    FrameRange range;
    int shown, anchor;
  } const cases[] = {
      {"a plain choice", {[](auto& s) { s.Collapse(4); }}, {4, 4}, 4, 4},
      {"later", {[](auto& s) { s.Collapse(2); }, [](auto& s) { s.ExtendTo(6); }}, {2, 6}, 6, 2},
      // Extending again starts from the same anchor, so the range can shrink or cross it.
      {"back across the anchor",
       {[](auto& s) { s.Collapse(5); }, [](auto& s) { s.ExtendTo(8); }, [](auto& s) { s.ExtendTo(1); }},
       {1, 5},
       1,
       5},
      {"a plain choice ends the range",
       {[](auto& s) { s.Collapse(2); }, [](auto& s) { s.ExtendTo(6); }, [](auto& s) { s.Collapse(3); }},
       {3, 3},
       3,
       3},
      // A reversed range shows its frame at the other end: the anchor goes to the far end.
      {"kept with the frame shown first",
       {[](auto& s) {
         s.Keep({2, 6}, 2);
       }},
       {2, 6},
       2,
       6},
      {"kept with the frame shown last",
       {[](auto& s) {
         s.Keep({2, 6}, 6);
       }},
       {2, 6},
       6,
       2},
      {"kept, then extended from the far end",
       {[](auto& s) {
          s.Keep({2, 6}, 2);
        },
        [](auto& s) { s.ExtendTo(0); }},
       {0, 6},
       0,
       6},
  };
  for (const auto& c : cases) {
    CFrameSelection s;
    for (const Step& step : c.steps) step(s);
    EXPECT_EQ(s.Range(), c.range) << c.name;
    EXPECT_EQ(s.Shown(), c.shown) << c.name;
    EXPECT_EQ(s.Anchor(), c.anchor) << c.name;
    EXPECT_EQ(s.IsRange(), c.range.first != c.range.last) << c.name;
  }
}

TEST(FrameSelection, KeysStopAtTheEnds) {
  EXPECT_EQ(StepTarget(0, FrameStep::kPrevious, 5), 0);
  EXPECT_EQ(StepTarget(4, FrameStep::kNext, 5), 4);
  EXPECT_EQ(StepTarget(2, FrameStep::kNext, 5), 3);
  EXPECT_EQ(StepTarget(2, FrameStep::kFirst, 5), 0);
  EXPECT_EQ(StepTarget(2, FrameStep::kLast, 5), 4);
}

TEST(FrameSelection, BlocksMoveOnePlaceUntilAnEnd) {
  EXPECT_EQ(MoveTarget({0, 2}, -1, 5), -1);
  EXPECT_EQ(MoveTarget({1, 2}, -1, 5), 0);
  EXPECT_EQ(MoveTarget({1, 3}, +1, 5), 2);
  EXPECT_EQ(MoveTarget({2, 4}, +1, 5), -1);
  EXPECT_EQ(MoveTarget({0, 4}, +1, 5), -1) << "every frame chosen: nowhere to go";
}

TEST(FrameSelection, RangeTextIsReadBackAsTheSameFrames) {
  for (const FrameRange r : {FrameRange{0, 0}, FrameRange{3, 3}, FrameRange{2, 8}, FrameRange{0, 9}}) {
    const auto parsed = document::ParseFrameRanges(RangeText(r), 10);
    ASSERT_TRUE(parsed) << parsed.error().toStdString();
    ASSERT_EQ(parsed->size(), 1u);
    EXPECT_EQ((*parsed)[0], r) << RangeText(r).toStdString();
  }
}

}  // namespace
