/*
 * Checks the rectangle a user drags over a frame to crop it: how it starts, how it is kept inside
 * the frame, and how mouse, keys and auto-scroll change it. Mouse tests turn image points into
 * window points through a ViewGeometry and then call Press, Move and Release in that order, with
 * the same geometry for each call. SetImageSize comes first in each test, since the limits depend
 * on it. Rectangles are half-open, so {0, 0, 100, 100} covers a whole 100 x 100 frame.
 */
#include "quillet/image/crop_rectangle.h"

#include <gtest/gtest.h>

#include "quillet/resources/quillet_ids.h"

namespace {

using namespace crophandle;
using namespace quillet;

// A 100 x 100 frame centred in a client big enough for it at every zoom tested.
image::ViewGeometry At(int zoom, ZPoint picture = {100, 100}) {
  return {zoom, image::kLayoutCentre, picture, {500, 500}, {0, 0}};
}

// The start lies at the top left and each axis is sized in steps of its own. Widths 100 and 44
// both give 36, 27 gives 8, 11 and 10 give 4, and 4 gives 1; heights 43 and 30 give 20, 12 gives
// 8, 5 gives 4, and 3 and 1 give 1.
TEST(CropRectangle, StartingRectangleFollowsTheFrameSize) {
  const struct {
    int w, h;
    PixelBox start;
  } cases[] = {{100, 30, {0, 0, 36, 20}}, {10, 3, {0, 0, 4, 1}}, {44, 43, {0, 0, 36, 20}},
               {27, 12, {0, 0, 8, 8}},    {11, 5, {0, 0, 4, 4}}, {4, 1, {0, 0, 1, 1}}};
  for (const auto& c : cases) {
    CCropRectangle crop;
    crop.SetImageSize(c.w, c.h);
    EXPECT_EQ(crop.Rect(), c.start) << c.w << "x" << c.h;
  }
}

// A rectangle wider than the frame loses half the excess on each side, rounded up. At 120 wide the
// excess is 20, so 10 comes off each side and 100 remain; at 121 it is 21, so 11 comes off each
// side and only 99 remain.
TEST(CropRectangle, RectanglesAreKeptInsideWithAPixelEachWay) {
  const struct {
    PixelBox in;
    PixelBox out;
  } cases[] = {
      {{60, 50, 20, 10}, {20, 10, 60, 50}},      // corners given the wrong way round
      {{-10, -5, 30, 40}, {0, 0, 30, 40}},       // cut at the left and top
      {{80, 90, 130, 120}, {80, 90, 100, 100}},  // cut at the right and bottom
      {{-10, 0, 110, 10}, {0, 0, 100, 10}},      // 120 wide: 10 off each side
      {{-10, 0, 111, 10}, {1, 0, 100, 10}},      // 121 wide: 11 off each side
      {{50, 50, 50, 60}, {49, 50, 51, 60}},      // no width: one pixel grown on each side
      {{100, 0, 100, 10}, {99, 0, 100, 10}},     // no width at the right edge
      {{-5, 0, -2, 10}, {0, 0, 1, 10}},          // wholly left of the frame
  };
  for (const auto& c : cases) {
    CCropRectangle crop;
    crop.SetImageSize(100, 100);
    crop.SetRect(c.in);
    EXPECT_EQ(crop.Rect(), c.out) << c.in.left << "," << c.in.top << "," << c.in.right << "," << c.in.bottom;
  }
  CCropRectangle crop;
  crop.SetImageSize(100, 100);
  // The return value tells whether the rectangle changed, so this first call must differ from the
  // starting rectangle.
  ASSERT_TRUE(crop.SetRect({10, 10, 20, 20}));
  EXPECT_FALSE(crop.SetRect({10, 10, 20, 20})) << "the same rectangle is no change";
}

// Mouse and keys on a 100 x 100 frame with the rectangle (20, 20, 60, 60),
// given in image points; the same results at zoom 1, 4 and 1/2 (even
// coordinates map exactly at 1/2).
struct Input {
  enum Kind { Drag, Click, Key } kind;
  ZPoint from, to;  // image points (Drag: from -> to; Click: from)
  // Read for keys only; the mouse kinds use the points above.
  int dx = 0, dy = 0;
  bool shift = false;
};

// Dragging an edge past its opposite stops one pixel short of it: the right edge dragged to 4 ends
// at 21, because left is 20. Moving keeps the size: a drag of 50 to the right would give 70 to
// 110, so the rectangle is pushed back to 60 to 100. A click outside puts an 8 x 8 rectangle
// around the point, which at (2, 2) would start at -2 and is cut to 0 to 6. Shift with a key moves
// the right or bottom edge instead of the whole rectangle.
TEST(CropRectangle, HandlesDragsClicksAndKeysAtEveryZoom) {
  const PixelBox start{20, 20, 60, 60};
  const struct {
    const char* name;
    Input input;
    PixelBox expected;
  } cases[] = {
      {"right middle out", {Input::Drag, {60, 40}, {80, 40}}, {20, 20, 80, 60}},
      {"right middle past the left edge", {Input::Drag, {60, 40}, {4, 40}}, {20, 20, 21, 60}},
      {"left middle past the right edge", {Input::Drag, {20, 40}, {90, 40}}, {59, 20, 60, 60}},
      {"top middle up", {Input::Drag, {40, 20}, {40, 6}}, {20, 6, 60, 60}},
      {"bottom middle down", {Input::Drag, {40, 60}, {40, 70}}, {20, 20, 60, 70}},
      {"top left", {Input::Drag, {20, 20}, {10, 6}}, {10, 6, 60, 60}},
      {"top right", {Input::Drag, {60, 20}, {70, 30}}, {20, 30, 70, 60}},
      {"bottom left", {Input::Drag, {20, 60}, {2, 90}}, {2, 20, 60, 90}},
      {"bottom right past the frame", {Input::Drag, {60, 60}, {140, 160}}, {20, 20, 100, 100}},
      {"top left past the frame", {Input::Drag, {20, 20}, {-30, -40}}, {0, 0, 60, 60}},
      {"move inside", {Input::Drag, {40, 40}, {50, 34}}, {30, 14, 70, 54}},
      {"move pushed back at the right", {Input::Drag, {40, 40}, {90, 40}}, {60, 20, 100, 60}},
      {"click outside", {Input::Click, {80, 80}, {}}, {76, 76, 84, 84}},
      {"click near the corner is cut", {Input::Click, {2, 2}, {}}, {0, 0, 6, 6}},
      {"right", {Input::Key, {}, {}, 1, 0}, {21, 20, 61, 60}},
      {"shift right", {Input::Key, {}, {}, 1, 0, true}, {20, 20, 61, 60}},
      {"shift up shrinks", {Input::Key, {}, {}, 0, -1, true}, {20, 20, 60, 59}},
      {"left", {Input::Key, {}, {}, -1, 0}, {19, 20, 59, 60}},
      {"down", {Input::Key, {}, {}, 0, 1}, {20, 21, 60, 61}},
  };
  // A zoom of -2 is the 1/2 case.
  for (int zoom : {1, 4, -2}) {
    const image::ViewGeometry g = At(zoom);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << " at zoom " << zoom);
      CCropRectangle crop;
      crop.SetImageSize(100, 100);
      crop.SetRect(start);
      const Input& in = c.input;
      if (in.kind == Input::Key) {
        EXPECT_TRUE(crop.Key(in.dx, in.dy, in.shift));
      } else {
        crop.Press(g.ImageToScreen(in.from), g);
        // Tested before Release, which would end the drag. A click outside has already placed its
        // rectangle in Press and starts no drag, so it gets no Move.
        EXPECT_EQ(crop.IsDragging(), in.kind == Input::Drag);
        if (in.kind == Input::Drag) crop.Move(g.ImageToScreen(in.to), g);
        crop.Release();
      }
      EXPECT_EQ(crop.Rect(), c.expected);
    }
  }
}

TEST(CropRectangle, KeysStopAtTheFrameEdges) {
  const struct {
    PixelBox start;
    int dx, dy;
    bool shift;
    bool changes;
    PixelBox expected;
  } cases[] = {
      {{10, 10, 20, 20}, 1, 0, true, true, {10, 10, 21, 20}},
      {{10, 10, 20, 20}, 1, 0, false, true, {11, 10, 21, 20}},
      {{90, 10, 100, 20}, 1, 0, false, false, {90, 10, 100, 20}},  // at the
                                                                   // right edge
      {{90, 10, 100, 20}, 1, 0, true, false, {90, 10, 100, 20}},
      {{0, 0, 1, 1}, -1, 0, true, false, {0, 0, 1, 1}},       // one pixel stays
      {{0, 0, 10, 10}, 0, -1, false, false, {0, 0, 10, 10}},  // at the top
  };
  for (const auto& c : cases) {
    CCropRectangle crop;
    crop.SetImageSize(100, 100);
    crop.SetRect(c.start);
    // Key reports the corner it moved here: the bottom right with shift, the top left without. It
    // is compared only when the key changed something.
    ZPoint corner{-1, -1};
    EXPECT_EQ(crop.Key(c.dx, c.dy, c.shift, &corner), c.changes);
    EXPECT_EQ(crop.Rect(), c.expected);
    const ZPoint moved =
        c.shift ? ZPoint{c.expected.right, c.expected.bottom} : ZPoint{c.expected.left, c.expected.top};
    if (c.changes) {
      EXPECT_EQ(corner, moved);
    }
  }
}

TEST(CropRectangle, HitTestAndCursors) {
  const image::ViewGeometry g = At(1);  // origin (-200, -200): image point p is window point p + 200
  CCropRectangle crop;
  crop.SetImageSize(100, 100);
  crop.SetRect({20, 20, 60, 60});
  // Corner codes are two edge bits joined, and opposite corners share a cursor. The hit area
  // reaches a little past the edge: with the bottom at 60, a point at 63 still hits and one at 65
  // does not. (19, 30) is outside the rectangle and away from the left handle at (20, 40), yet it
  // counts as a move.
  const struct {
    ZPoint image;
    int code;
    int cursor;
  } cases[] = {{{20, 20}, kLeft | kTop, IDCUR_CROP_DIAGONAL_DOWN},
               {{59, 20}, kRight | kTop, IDCUR_CROP_DIAGONAL_UP},
               {{60, 60}, kRight | kBottom, IDCUR_CROP_DIAGONAL_DOWN},
               {{20, 59}, kLeft | kBottom, IDCUR_CROP_DIAGONAL_UP},
               {{40, 20}, kTop, IDCUR_CROP_UP_DOWN},
               {{60, 40}, kRight, IDCUR_CROP_LEFT_RIGHT},
               {{40, 60}, kBottom, IDCUR_CROP_UP_DOWN},
               {{20, 40}, kLeft, IDCUR_CROP_LEFT_RIGHT},
               {{30, 30}, kMove, IDCUR_CROP_MOVE},
               {{19, 30}, kMove, IDCUR_CROP_MOVE},
               {{10, 30}, kNone, 0},
               {{40, 63}, kBottom, IDCUR_CROP_UP_DOWN},
               {{40, 65}, kNone, 0}};
  for (const auto& c : cases) {
    const int code = crop.HitTest(g.ImageToScreen(c.image), g);
    EXPECT_EQ(code, c.code) << c.image.x << "," << c.image.y;
    EXPECT_EQ(image::CropCursorFor(code), c.cursor);
  }
}

TEST(CropRectangle, AutoScrollStepsMoveTheGrabbedEdgeOnePixel) {
  // A 1000-pixel frame in a 500-pixel client at zoom 1: the picture fills the
  // client.
  const image::ViewGeometry g{1, image::kLayoutCentre, {1000, 1000}, {500, 500}, {0, 0}};
  CCropRectangle crop;
  crop.SetImageSize(1000, 1000);
  crop.SetRect({100, 100, 300, 300});
  // Grabs the right edge at its middle, halfway between top 100 and bottom 300.
  crop.Press(g.ImageToScreen(ZPoint{300, 200}), g);
  image::ClampSides sides;
  // This point is in window coordinates and lies 200 past the client. The edge is held at 500, and
  // sides.x tells which way to scroll.
  crop.Move({700, 200}, g, &sides);
  EXPECT_EQ(sides.x, 1);
  EXPECT_EQ(sides.y, 0);
  EXPECT_EQ(crop.Rect().right, 500) << "held at the client's edge";
  EXPECT_TRUE(crop.StepToward(sides));
  EXPECT_EQ(crop.Rect(), (PixelBox{100, 100, 501, 300}));
  // The button has not been released, so the step below is refused because of the frame's edge and
  // not because no drag is under way.
  crop.SetRect({100, 100, 1000, 300});
  EXPECT_FALSE(crop.StepToward(sides)) << "at the frame's edge nothing moves";
}

}  // namespace
