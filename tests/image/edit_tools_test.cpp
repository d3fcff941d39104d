/*
 * Drives the pixel editing tools on a small in-memory frame and checks the pixels, the undo steps
 * and the notifications to the view that result. A tool acts through Press, Move and Release;
 * Press returns whether a drag has begun, and a finished edit adds a single undo step and a single
 * QN_UNDO_CHANGED however many moves it took. The tools, the undo list and the tests share one
 * pixel buffer, so edits and undos can be read straight from the frame. Line drawing and palette
 * remapping are free functions and are tested without the fixture.
 */
#include "quillet/image/edit_tools.h"

#include "libs/imaging/buffers.h"
#include "libs/imaging/cpalette.h"
#include "quillet/image/tool_line.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/image/fake_frame.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

using imagetest::FakeFrame;
using imagetest::FakeHost;
using imagetest::FakeToolView;

static testsupport::TestHookRegistrar reg(&quillet::InstallQuilletStrings);

namespace {

// Greys 16 apart, so nearest-colour results are easy to work out. The cast wraps from entry 16 on:
// entries 16, 17 and 18 are 0, 16 and 32 again.
platform::CPalette Ramp(int count) {
  std::vector<platform::PALETTEENTRY> e;
  for (int i = 0; i < count; ++i) e.push_back({uint8_t(i * 16), uint8_t(i * 16), uint8_t(i * 16), 0});
  platform::CPalette p;
  p.CreatePalette(e);
  return p;
}

// A 20 x 16 frame filled with index 0, with foreground 1 and background 2, so the value of a pixel
// tells which button painted it. The order of the members matters: undo holds the addresses of
// host and frame, and tools those of view and undo, so these must be built first and destroyed
// last.
class ToolsTest : public ::testing::Test {
 protected:
  FakeFrame frame{20, 16, 0};
  FakeHost host;
  FakeToolView view;
  CUndoList undo{&host, &frame};
  CEditTools tools{&view, &undo};
  platform::CPalette palette = Ramp(16);

  void SetUp() override {
    host.canvas = &frame;
    ASSERT_TRUE(undo.ResetUndo());
    // The tools get the address of the frame's own pixels, so the vector must not be resized while
    // they are in use.
    ASSERT_TRUE(tools.SetFrame(frame.pixels.data(), frame.width, frame.height));
    tools.SetPalette(&palette);
    tools.SetForeground(1);
    tools.SetBackground(2);
  }

  // Scans row by row, so expected lists must be sorted by y and then by x.
  std::vector<ZPoint> PixelsWith(uint8_t value) {
    std::vector<ZPoint> out;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x)
        if (frame.at(x, y) == value) out.push_back({x, y});
    return out;
  }
};

}  // namespace

// The line spans 4 columns and 2 rows, so y gains a half per column, and halves round in the
// direction of travel: y is 2.5 at x = 3 and becomes 3, then 3.5 at x = 5 and becomes 4.
TEST_F(ToolsTest, PenDragInOneMoveFollowsTheLineRule) {
  ASSERT_TRUE(tools.Press(image::MouseButton::Left, {2, 2}));
  tools.Move({6, 4});
  tools.Release(image::MouseButton::Left);
  const std::vector<ZPoint> want = {{2, 2}, {3, 3}, {4, 3}, {5, 4}, {6, 4}};
  EXPECT_EQ(PixelsWith(1), want);
  EXPECT_EQ(view.Count(quillet::QN_UNDO_CHANGED), 1);
  EXPECT_EQ(view.modified, 1);
  EXPECT_EQ(undo.Record(0).Kind(), quillet::UNDO_PEN);
  // Right and bottom are one past the last painted pixel, (6, 4).
  EXPECT_EQ(tools.StrokeRect(), (PixelBox{2, 2, 7, 5}));

  ASSERT_TRUE(undo.Undo());
  EXPECT_TRUE(PixelsWith(1).empty());
}

// The first case is the pen line above drawn backwards. Halves again round in the direction of
// travel, now downwards in value, so x = 3 gets y = 2 where the forward line has 3; a line and its
// reverse need not cover the same pixels.
TEST(ToolLine, StepsAlongTheMajorAxisBothWays) {
  const struct {
    ZPoint a, b;
    std::vector<ZPoint> points;
  } cases[] = {
      {{6, 4}, {2, 2}, {{6, 4}, {5, 3}, {4, 3}, {3, 2}, {2, 2}}},
      {{1, 1}, {3, 3}, {{1, 1}, {2, 2}, {3, 3}}},  // dx == dy: y is the major axis
      {{0, 0}, {1, 4}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}}},
      {{5, 5}, {5, 5}, {{5, 5}}},
      {{-2, 0}, {2, 0}, {{0, 0}, {1, 0}, {2, 0}}},  // off-frame points are skipped
  };
  for (const auto& c : cases) {
    FakeFrame f(8, 8, 0);
    image::DrawToolSegment(f.pixels.data(), 8, 8, c.a, c.b, 9);
    // The count together with the check of each listed point proves that no other pixel was set.
    int set = 0;
    for (uint8_t v : f.pixels) set += v == 9;
    EXPECT_EQ(set, int(c.points.size())) << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
    for (ZPoint p : c.points) EXPECT_EQ(f.at(p.x, p.y), 9) << p.x << "," << p.y;
  }
}

TEST_F(ToolsTest, ClickWithoutMovementSetsOnePixelAndOneStep) {
  ASSERT_TRUE(tools.Press(image::MouseButton::Right, {7, 9}));
  tools.Release(image::MouseButton::Right);
  EXPECT_EQ(PixelsWith(2), (std::vector<ZPoint>{{7, 9}}));
  EXPECT_EQ(undo.Top(), 1);
  EXPECT_EQ(view.Count(quillet::QN_UNDO_CHANGED), 1);
}

TEST_F(ToolsTest, EraserIndexDependsOnButtonAndTransparency) {
  const struct {
    int transparent;
    image::MouseButton button;
    uint8_t expect;
  } cases[] = {
      {-1, image::MouseButton::Left, 2},  // no transparent index: the background index
      {5, image::MouseButton::Left, 5},   // the frame's transparent index
      {5, image::MouseButton::Right, 1},  // right button: the foreground index
      {-1, image::MouseButton::Right, 1},
  };
  tools.SetTool(quillet::ID_TOOL_ERASER);
  for (const auto& c : cases) {
    tools.SetTransparentIndex(c.transparent);
    // The cases share one frame, so the pixel goes back to 0, a value no case expects, before each
    // press.
    frame.at(3, 3) = 0;
    ASSERT_TRUE(tools.Press(c.button, {3, 3}));
    tools.Release(c.button);
    EXPECT_EQ(frame.at(3, 3), c.expect) << "transparent " << c.transparent;
  }
}

TEST_F(ToolsTest, OtherButtonCancelsTheStroke) {
  // Lies in the path of the stroke below and differs from the rest of the frame, so restoring the
  // old pixels can be told from clearing them to 0.
  frame.at(4, 4) = 7;
  tools.SetFrame(frame.pixels.data(), frame.width, frame.height);
  ASSERT_TRUE(tools.Press(image::MouseButton::Left, {1, 4}));
  tools.Move({8, 4});
  EXPECT_EQ(frame.at(4, 4), 1);
  EXPECT_FALSE(tools.Press(image::MouseButton::Right, {2, 2}));
  EXPECT_FALSE(tools.IsDragging());
  EXPECT_EQ(frame.at(4, 4), 7) << "pixels under the stroke restored";
  EXPECT_EQ(PixelsWith(1).size(), 0u);
  // The first button is still down after the cancel, and letting it go must not record a step.
  tools.Release(image::MouseButton::Left);
  EXPECT_EQ(undo.Top(), 0) << "no step";
  EXPECT_TRUE(view.notes.empty());
  EXPECT_EQ(view.modified, 0);

  // CancelDrag from the dialog does the same for any tool.
  tools.SetTool(quillet::ID_TOOL_SELECT_FILL);
  ASSERT_TRUE(tools.Press(image::MouseButton::Left, {1, 1}));
  tools.Move({5, 5});
  EXPECT_FALSE(tools.BandRect().IsEmpty());
  tools.CancelDrag();
  EXPECT_TRUE(tools.BandRect().IsEmpty());
  tools.Release(image::MouseButton::Left);
  EXPECT_EQ(frame.at(2, 2), 0);
  EXPECT_EQ(undo.Top(), 0);
}

TEST_F(ToolsTest, SelectAndFillFillsTheDraggedRectangle) {
  tools.SetTool(quillet::ID_TOOL_SELECT_FILL);
  ASSERT_TRUE(tools.Press(image::MouseButton::Left, {10, 10}));
  tools.Move({13, 12});
  EXPECT_EQ(tools.BandRect(), (PixelBox{10, 10, 13, 12}));
  tools.Release(image::MouseButton::Left);
  // The rectangle excludes its right column and bottom row: 3 columns by 2 rows make 6 pixels, and
  // (13, 12) stays 0.
  EXPECT_EQ(PixelsWith(1).size(), 6u);
  EXPECT_EQ(frame.at(10, 10), 1);
  EXPECT_EQ(frame.at(12, 11), 1);
  EXPECT_EQ(frame.at(13, 12), 0);
  EXPECT_EQ(image::PixelStepView::Read(undo.Record(0)).fillIndex, 1) << "fill index kept for redo";

  // Dragging past the edge reaches the last column and row.
  ASSERT_TRUE(tools.Press(image::MouseButton::Right, {18, 14}));
  tools.Move({40, 40});
  tools.Release(image::MouseButton::Right);
  EXPECT_EQ(frame.at(19, 15), 2);
  // Cut to the 20 x 16 frame, the drag covers columns 18 and 19 and rows 14 and 15.
  EXPECT_EQ(PixelsWith(2).size(), 4u);

  // A click without movement fills nothing and still adds a step.
  const auto before = frame.pixels;
  ASSERT_TRUE(tools.Press(image::MouseButton::Left, {3, 3}));
  tools.Release(image::MouseButton::Left);
  EXPECT_EQ(frame.pixels, before);
  EXPECT_EQ(undo.Top(), 3);
  EXPECT_EQ(view.Count(quillet::QN_UNDO_CHANGED), 3);
}

TEST_F(ToolsTest, BucketFillReplacesTheRegionOnce) {
  tools.SetTool(quillet::ID_TOOL_FILL);
  for (int y = 0; y < frame.height; ++y) frame.at(9, y) = 8;  // a wall
  EXPECT_FALSE(tools.Press(image::MouseButton::Left, {2, 3})) << "no drag follows a fill";
  // The wall in column 9 leaves columns 0 to 8 on the seed's side: 9 x 16 = 144 pixels.
  EXPECT_EQ(PixelsWith(1).size(), size_t(9 * 16));
  EXPECT_EQ(frame.at(12, 3), 0) << "the fill crossed the wall";
  EXPECT_EQ(undo.Record(0).Kind(), quillet::UNDO_FILL);
  // Both indices are packed in one word, the seed in the low byte and the fill in the next: 0 +
  // 256 here.
  EXPECT_EQ(undo.Record(0).words[4], 0 | (1 << 8));  // seed index 0, fill index 1
  EXPECT_EQ(image::PixelStepView::Read(undo.Record(0)).seedIndex, 0);
  EXPECT_EQ(image::PixelStepView::Read(undo.Record(0)).fillIndex, 1);
  EXPECT_EQ(view.Count(quillet::QN_UNDO_CHANGED), 1);

  // The seed already has the fill index: nothing, no step.
  tools.Press(image::MouseButton::Left, {0, 0});
  EXPECT_EQ(undo.Top(), 1);
  EXPECT_EQ(view.Count(quillet::QN_UNDO_CHANGED), 1);

  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(PixelsWith(1).size(), 0u);
}

TEST_F(ToolsTest, BucketFillFailureLeavesTheFrame) {
  tools.SetTool(quillet::ID_TOOL_FILL);
  testsupport::ScriptedModal modal;
  modal.ExpectMessage(1, "Unable to perform Bucket Fill operation.");
  const size_t limit = buf32GetAllocLimit();
  // The limit is lowered only around the press, so that the fill's allocation fails but nothing
  // later is affected. It is set through a free function and would otherwise carry over into other
  // tests.
  buf32SetAllocLimit(16);
  tools.Press(image::MouseButton::Left, {2, 3});
  buf32SetAllocLimit(limit);
  EXPECT_TRUE(modal.AllUsed());
  EXPECT_EQ(PixelsWith(1).size(), 0u);
  EXPECT_EQ(undo.Top(), 0);
}

TEST_F(ToolsTest, PressesOffTheFrameAreIgnored) {
  for (int t : {quillet::ID_TOOL_PEN, quillet::ID_TOOL_ERASER, quillet::ID_TOOL_SELECT_FILL, quillet::ID_TOOL_FILL,
                quillet::ID_TOOL_PICK}) {
    tools.SetTool(t);
    // One point beyond each side; x = 20 and y = 16 are the first positions outside a 20 x 16
    // frame.
    for (ZPoint p : {ZPoint{-1, 0}, ZPoint{0, -1}, ZPoint{20, 3}, ZPoint{3, 16}})
      EXPECT_FALSE(tools.Press(image::MouseButton::Left, p)) << "tool " << t;
  }
  EXPECT_EQ(PixelsWith(0).size(), frame.pixels.size());
  EXPECT_TRUE(view.notes.empty());
}

TEST_F(ToolsTest, PickModeReportsIndices) {
  tools.SetTool(quillet::ID_TOOL_PICK);
  frame.at(1, 1) = 4;
  frame.at(2, 1) = 5;
  ASSERT_TRUE(tools.Press(image::MouseButton::Left, {1, 1}));
  tools.Move({1, 1});
  tools.Move({2, 1});
  tools.Move({30, 1});  // outside: no reading
  tools.Release(image::MouseButton::Left);
  // The press on (1, 1) and the move to (2, 1) report; the move that stays on (1, 1) and the one
  // outside do not.
  EXPECT_EQ(view.Count(quillet::QN_PICKED), 2);
  EXPECT_EQ(tools.PickedIndex(), 5);

  ASSERT_TRUE(tools.Press(image::MouseButton::Left, {2, 1}));  // the left button always reports
  tools.Release(image::MouseButton::Left);
  EXPECT_EQ(view.Count(quillet::QN_PICKED), 3);
  // The last index picked was 5 and this pixel holds 5 too, so the count stays at 3.
  ASSERT_TRUE(tools.Press(image::MouseButton::Right, {2, 1}));  // the right one only on a change
  EXPECT_FALSE(tools.Press(image::MouseButton::Left, {1, 1})) << "the other button is ignored in pick mode";
  EXPECT_TRUE(tools.IsDragging());
  tools.Release(image::MouseButton::Right);
  EXPECT_EQ(view.Count(quillet::QN_PICKED), 3);
  EXPECT_EQ(frame.at(2, 1), 5);
  EXPECT_EQ(undo.Top(), 0);
}

// RemapPixels returns 0 when the palettes match and 1 when they differ, even if no pixel had to
// change. The flag at the end asks for each pixel to be matched by colour; without it, indices
// that still exist in the new palette are kept.
TEST(RemapPixels, ComparesThenMapsToTheNewPalette) {
  std::vector<uint8_t> px;
  for (int i = 0; i < 16; ++i) px.push_back(uint8_t(i));
  px.push_back(20);  // beyond the old count

  platform::CPalette oldPal = Ramp(16), same = Ramp(16);
  EXPECT_EQ(image::RemapPixels(px.data(), int(px.size()), 16, same, 16, oldPal, true), 0);

  platform::CPalette grown = Ramp(19);
  auto before = px;
  EXPECT_EQ(image::RemapPixels(px.data(), int(px.size()), 19, grown, 16, oldPal, false), 1);
  EXPECT_EQ(px, before) << "entries only appended: pixels stay";

  // Cut to 8 entries with remap off: 0..7 stay, 8..15 go to the nearest of 0..7 (grey 112 = 7).
  platform::CPalette cut = Ramp(16);
  // The palette still has 16 entries, but the count of 8 limits the search to the first eight. Old
  // entries 8 to 15 are greys 128 to 240, all nearest to 112.
  EXPECT_EQ(image::RemapPixels(px.data(), int(px.size()), 8, cut, 16, oldPal, false), 1);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(px[size_t(i)], i);
  for (int i = 8; i < 16; ++i) EXPECT_EQ(px[size_t(i)], 7) << i;
  EXPECT_EQ(px[16], 0) << "a pixel past the old count becomes 0";

  // Remap on: every old colour finds its nearest new one.
  std::vector<platform::PALETTEENTRY> rev;
  // Entry j now holds the grey of old entry 15 - j, so an exact match exists for each colour: 0
  // goes to 15, 3 to 12 and 15 to 0.
  for (int i = 15; i >= 0; --i) rev.push_back({uint8_t(i * 16), uint8_t(i * 16), uint8_t(i * 16), 0});
  platform::CPalette reversed;
  reversed.CreatePalette(rev);
  std::vector<uint8_t> q = {0, 3, 15};
  EXPECT_EQ(image::RemapPixels(q.data(), 3, 16, reversed, 16, oldPal, true), 1);
  EXPECT_EQ(q, (std::vector<uint8_t>{15, 12, 0}));
}
