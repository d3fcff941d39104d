/*
 * Checks that steps written into the words of an undo record read back with the values their kind
 * keeps. Head() fills the first four words, a view's Write adds its own data, Read decodes it, and
 * ExpectHeadKept then confirms that the head was left alone.
 */
#include "quillet/image/undo_records.h"

#include <gtest/gtest.h>

namespace {

using namespace quillet;

// A record whose head (frame, kind, both file positions) a view must never touch.
image::UndoRecord Head(int kind) {
  image::UndoRecord r;
  r.words[0] = 3;
  r.words[1] = kind;
  r.words[2] = 1000;
  r.words[3] = 2000;
  return r;
}

void ExpectHeadKept(const image::UndoRecord& r, int kind) {
  EXPECT_EQ(r.Frame(), 3);
  EXPECT_EQ(r.Kind(), kind);
  EXPECT_EQ(r.BeforePosition(), 1000);
  EXPECT_EQ(r.AfterPosition(), 2000);
}

TEST(UndoRecordViews, PixelKindsRoundTrip) {
  const struct {
    int kind;
    image::PixelStepView in, out;  // out: what the kind keeps
  } cases[] = {
      {UNDO_PEN, {{1, 2, 30, 40}, 5, 6}, {{1, 2, 30, 40}, 0, 0}},
      {UNDO_ERASER, {{0, 0, 8, 1}, 0, 0}, {{0, 0, 8, 1}, 0, 0}},
      {UNDO_SELECT_FILL, {{5, 2, 8, 6}, 9, 200}, {{5, 2, 8, 6}, 0, 200}},
      {UNDO_FILL, {{2, 4, 6, 6}, 255, 17}, {{2, 4, 6, 6}, 255, 17}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    image::UndoRecord r = Head(c.kind);
    c.in.Write(r);
    // What comes back depends on the kind: a pen step written with 5 and 6 returns 0 and 0, a
    // selection fill loses only its seed index, and a fill keeps both.
    const image::PixelStepView back = image::PixelStepView::Read(r);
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
  image::UndoRecord props = Head(image::PropertiesStep::Kind());
  // 65535 has to survive the trip; held as a signed 16-bit number it would come back as -1.
  image::PropertiesStep{{3, 100, 200, 65535, 1, 65535}}.Write(props);
  EXPECT_EQ(image::PropertiesStep::Read(props).values, (document::FrameProperties{3, 100, 200, 65535, 1, 65535}));
  ExpectHeadKept(props, UNDO_FILE_PROPERTIES);

  image::UndoRecord on = Head(image::TransparencyStep::Kind());
  image::TransparencyStep{true, 255}.Write(on);
  EXPECT_TRUE(image::TransparencyStep::Read(on).on);
  EXPECT_EQ(image::TransparencyStep::Read(on).index, 255);
  // Written over the record that still holds index 255, so the 0 read below cannot be left over
  // from a fresh record.
  image::TransparencyStep{false, 9}.Write(on);
  EXPECT_FALSE(image::TransparencyStep::Read(on).on);
  EXPECT_EQ(image::TransparencyStep::Read(on).index, 0) << "off keeps no index";
  ExpectHeadKept(on, UNDO_TRANSPARENT_ON_OFF);

  for (bool picked : {false, true}) {
    const image::TransparentIndexStep step{.picked = picked, .index = 42};
    // Here the kind depends on picked, so it is asked of the step itself, and the head must be
    // made from the same step.
    image::UndoRecord r = Head(step.Kind());
    step.Write(r);
    EXPECT_EQ(image::TransparentIndexStep::Read(r).picked, picked);
    EXPECT_EQ(image::TransparentIndexStep::Read(r).index, 42);
    ExpectHeadKept(r, picked ? UNDO_TRANSPARENT_PICKED : UNDO_TRANSPARENT_TYPED);
  }
}

}  // namespace
