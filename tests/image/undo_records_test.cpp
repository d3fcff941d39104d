#include "quillet/image/undo_records.h"

#include <gtest/gtest.h>

namespace {

using namespace quillet;

// A record whose head (frame, kind, both file positions) a view must never touch.
UndoRecord Head(int kind) {
  UndoRecord r;
  r.words[0] = 3;
  r.words[1] = kind;
  r.words[2] = 1000;
  r.words[3] = 2000;
  return r;
}

void ExpectHeadKept(const UndoRecord& r, int kind) {
  EXPECT_EQ(r.Frame(), 3);
  EXPECT_EQ(r.Kind(), kind);
  EXPECT_EQ(r.BeforePosition(), 1000);
  EXPECT_EQ(r.AfterPosition(), 2000);
}

TEST(UndoRecordViews, PixelKindsRoundTrip) {
  const struct {
    int kind;
    PixelStepView in, out;  // out: what the kind keeps
  } cases[] = {
      {UNDO_PEN, {{1, 2, 30, 40}, 5, 6}, {{1, 2, 30, 40}, 0, 0}},
      {UNDO_ERASER, {{0, 0, 8, 1}, 0, 0}, {{0, 0, 8, 1}, 0, 0}},
      {UNDO_SELECT_FILL, {{5, 2, 8, 6}, 9, 200}, {{5, 2, 8, 6}, 0, 200}},
      {UNDO_FILL, {{2, 4, 6, 6}, 255, 17}, {{2, 4, 6, 6}, 255, 17}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    UndoRecord r = Head(c.kind);
    c.in.Write(r);
    const PixelStepView back = PixelStepView::Read(r);
    EXPECT_EQ(back.rect.left, c.out.rect.left);
    EXPECT_EQ(back.rect.top, c.out.rect.top);
    EXPECT_EQ(back.rect.right, c.out.rect.right);
    EXPECT_EQ(back.rect.bottom, c.out.rect.bottom);
    EXPECT_EQ(back.seedIndex, c.out.seedIndex);
    EXPECT_EQ(back.fillIndex, c.out.fillIndex);
    ExpectHeadKept(r, c.kind);
  }
}

TEST(UndoRecordViews, ValueKindsRoundTrip) {
  UndoRecord props = Head(PropertiesStep::Kind());
  PropertiesStep{{3, 100, 200, 65535, 1, 65535}}.Write(props);
  EXPECT_EQ(PropertiesStep::Read(props).values, (document::FrameProperties{3, 100, 200, 65535, 1, 65535}));
  ExpectHeadKept(props, UNDO_FILE_PROPERTIES);

  UndoRecord on = Head(TransparencyStep::Kind());
  TransparencyStep{true, 255}.Write(on);
  EXPECT_TRUE(TransparencyStep::Read(on).on);
  EXPECT_EQ(TransparencyStep::Read(on).index, 255);
  TransparencyStep{false, 9}.Write(on);
  EXPECT_FALSE(TransparencyStep::Read(on).on);
  EXPECT_EQ(TransparencyStep::Read(on).index, 0) << "off keeps no index";
  ExpectHeadKept(on, UNDO_TRANSPARENT_ON_OFF);

  for (bool picked : {false, true}) {
    const TransparentIndexStep step{.picked = picked, .index = 42};
    UndoRecord r = Head(step.Kind());
    step.Write(r);
    EXPECT_EQ(TransparentIndexStep::Read(r).picked, picked);
    EXPECT_EQ(TransparentIndexStep::Read(r).index, 42);
    ExpectHeadKept(r, picked ? UNDO_TRANSPARENT_PICKED : UNDO_TRANSPARENT_TYPED);
  }
}

}  // namespace
