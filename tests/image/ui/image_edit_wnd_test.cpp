/*
 * Drives the edit window with mouse events and checks the pixels in the frame, the notifications
 * its dialog records and the undo state. Test points are mostly frame pixels, which the fixture's
 * At turns into port positions at the current zoom and scroll position. The frame starts out
 * filled with index 1, so a 1 in the checks means untouched. A finished edit is expected to give
 * one QN_UNDO_CHANGED, a cancelled stroke none.
 */
#include "quillet/image/ui/image_edit_wnd.h"

#include "quillet/image/ui/tool_cursors.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/image/ui/view_fixture.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace quillet;

using imageuitest::Fixture;

namespace {

// Needs at least one point; a single one gives a press and release on the spot. At is called anew
// for each event, so if the view scrolls during the drag, the later points are mapped with the new
// position.
void Drag(Fixture& f, Qt::MouseButton button, const std::vector<ZPoint>& points) {
  QTest::mousePress(f.Port(), button, {}, f.At(points.front()));
  for (size_t i = 1; i < points.size(); ++i) QTest::mouseMove(f.Port(), f.At(points[i]));
  QTest::mouseRelease(f.Port(), button, {}, f.At(points.back()));
}

}  // namespace

TEST(ImageEditWnd, PenStrokeWithTheMouseEditsTheFrameAndReports) {
  Fixture f({40, 30}, {5, 5, 25, 20}, {300, 200}, 3);  // zoom 4
  f.wnd->SetForeground(4);
  Drag(f, Qt::LeftButton, {{2, 2}, {6, 4}});
  // The line drops 2 rows over 4 columns, so at x = 3 and x = 5 it lies halfway between two rows.
  // Both take the lower row, 2.5 going to 3 and 3.5 to 4, which is why (3, 2) keeps its old index.
  for (ZPoint p : {ZPoint{2, 2}, ZPoint{3, 3}, ZPoint{4, 3}, ZPoint{5, 4}, ZPoint{6, 4}})
    EXPECT_EQ(f.Pixel(p.x, p.y), 4) << p.x << "," << p.y;
  EXPECT_EQ(f.Pixel(3, 2), 1);
  EXPECT_EQ(f.dialog.Count(QN_UNDO_CHANGED), 1);
  EXPECT_TRUE(f.doc.IsModified());
  EXPECT_TRUE(f.wnd->IsUndoAvailable());

  // The painted pixels show once the window has repainted.
  const QImage img = f.Grab();
  EXPECT_EQ(img.pixel(f.At({4, 3})), imageuitest::Rgb(4));

  ASSERT_TRUE(f.wnd->Undo());
  EXPECT_EQ(f.Pixel(4, 3), 1);
  ASSERT_TRUE(f.wnd->Redo());
  EXPECT_EQ(f.Pixel(4, 3), 4);
}

TEST(ImageEditWnd, RightButtonCancelsALeftStroke) {
  Fixture f({40, 30}, {0, 0, 40, 30}, {300, 200}, 3);
  f.wnd->SetForeground(4);
  QTest::mousePress(f.Port(), Qt::LeftButton, {}, f.At({1, 1}));
  QTest::mouseMove(f.Port(), f.At({10, 1}));
  EXPECT_EQ(f.Pixel(5, 1), 4);
  // The second button goes down while the left one is still held. The old pixels must be back
  // right after this press, before either button is released.
  QTest::mousePress(f.Port(), Qt::RightButton, {}, f.At({10, 1}));
  EXPECT_EQ(f.Pixel(5, 1), 1) << "restored";
  EXPECT_EQ(f.Pixel(1, 1), 1);
  // Both releases arrive after the cancel; neither may paint its point or leave an undo step
  // behind.
  QTest::mouseRelease(f.Port(), Qt::LeftButton, {}, f.At({10, 1}));
  QTest::mouseRelease(f.Port(), Qt::RightButton, {}, f.At({10, 1}));
  EXPECT_EQ(f.Pixel(10, 1), 1);
  EXPECT_FALSE(f.wnd->IsUndoAvailable());
  EXPECT_EQ(f.dialog.Count(QN_UNDO_CHANGED), 0);
}

TEST(ImageEditWnd, PressesOutsideTheFrameAreIgnoredByEveryTool) {
  Fixture f({100, 50}, {40, 20, 50, 30}, {300, 200}, 1);
  // ImageToScreen takes points of the whole picture, while At takes points of the frame. The frame
  // covers 40..49 by 20..29 here, so (5, 5) is on the picture but outside the frame. The 1 added
  // below stays on that pixel, which is 2 x 2 view pixels at zoom 2.
  const ZPoint screenPoint = f.wnd->ImageToScreen(ZPoint{5, 5});
  for (int t : {ID_TOOL_PEN, ID_TOOL_ERASER, ID_TOOL_SELECT_FILL, ID_TOOL_FILL, ID_TOOL_PICK}) {
    f.wnd->SetTool(t);
    QTest::mouseClick(f.Port(), Qt::LeftButton, {}, QPoint(screenPoint.x + 1, screenPoint.y + 1));
  }
  // This covers the pick tool too: no index may be reported for a point outside the frame.
  EXPECT_TRUE(f.dialog.commands.empty());
  EXPECT_FALSE(f.wnd->IsUndoAvailable());
  EXPECT_FALSE(f.doc.IsModified());
}

TEST(ImageEditWnd, SelectFillAndBucketFillWithTheMouse) {
  Fixture f({40, 30}, {0, 0, 40, 30}, {300, 200}, 3);
  f.wnd->SetTool(ID_TOOL_SELECT_FILL);
  f.wnd->SetForeground(2);
  QTest::mousePress(f.Port(), Qt::LeftButton, {}, f.At({10, 10}));
  QTest::mouseMove(f.Port(), f.At({13, 12}));
  EXPECT_FALSE(f.wnd->Tools().BandRect().IsEmpty());
  // The band inverts what it crosses: red frame pixels turn cyan along its top edge.
  const QImage band = f.Grab();
  const ZPoint corner = f.wnd->ImageToScreen(ZPoint{10, 10});
  // The band is 3 image pixels wide, which is 12 view pixels at zoom 4. Asking for more than three
  // inverted ones keeps the check independent of how much of the edge is drawn.
  int inverted = 0;
  for (int x = corner.x; x < corner.x + 12; ++x) inverted += band.pixel(x, corner.y) == qRgb(0, 255, 255);
  EXPECT_GT(inverted, 3);
  EXPECT_EQ(band.pixel(corner.x + 5, corner.y + 5), imageuitest::Rgb(1)) << "inside the band untouched";
  // Saves the picture for a look by eye when the variable names a directory; the checks do not
  // depend on it.
  if (qEnvironmentVariableIsSet("QUILLET_GRAB_DIR")) band.save(qEnvironmentVariable("QUILLET_GRAB_DIR") + "/band.png");
  QTest::mouseRelease(f.Port(), Qt::LeftButton, {}, f.At({13, 12}));
  int filled = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) filled += f.Pixel(x, y) == 2;
  // From (10, 10) to (13, 12) is 3 x 2 pixels: the column and row of the end point are not filled.
  EXPECT_EQ(filled, 6);

  f.wnd->SetTool(ID_TOOL_FILL);
  f.wnd->SetBackground(5);
  // The right button fills with the background colour. Starting at (0, 0), the fill has to go
  // around the block of index 2 to reach the far corner (39, 29).
  QTest::mouseClick(f.Port(), Qt::RightButton, {}, f.At({0, 0}));
  EXPECT_EQ(f.Pixel(39, 29), 5);
  EXPECT_EQ(f.Pixel(11, 11), 2) << "another colour is not reached with similarity 0";
  EXPECT_EQ(f.dialog.Count(QN_UNDO_CHANGED), 2);
}

TEST(ImageEditWnd, PickModeSendsTheIndexRead) {
  Fixture f({40, 30}, {0, 0, 40, 30}, {300, 200}, 3);
  // Row 2, column 3 of a frame 40 wide. Writing straight into the node leaves the document
  // unmodified, which the last check of this test relies on.
  f.Node()->GetPixels()[2 * 40 + 3] = 5;
  f.wnd->SetTool(ID_TOOL_PICK);
  QTest::mousePress(f.Port(), Qt::LeftButton, {}, f.At({1, 2}));
  QTest::mouseMove(f.Port(), f.At({3, 2}));
  QTest::mouseRelease(f.Port(), Qt::LeftButton, {}, f.At({3, 2}));
  // Three mouse events at two different pixels give two reports, and the last one holds the index
  // 5 set above.
  EXPECT_EQ(f.dialog.Count(QN_PICKED), 2);
  EXPECT_EQ(f.wnd->PickedIndex(), 5);
  EXPECT_FALSE(f.doc.IsModified());
}

TEST(ImageEditWnd, DraggingOutsideScrollsAndContinuesTheStroke) {
  Fixture f({200, 200}, {0, 0, 200, 200}, {200, 200}, 3);  // zoom 4: 800 view pixels
  f.wnd->SetForeground(4);
  ASSERT_EQ(f.wnd->ScrollPosition(), (ZPoint{0, 0}));
  const QPoint start = f.At({10, 10});
  QTest::mousePress(f.Port(), Qt::LeftButton, {}, start);
  QTest::mouseMove(f.Port(), QPoint(f.Port()->width() + 30, start.y()));  // past the right edge
  EXPECT_GT(f.wnd->ScrollPosition().x, 0) << "the view scrolled";
  // Read after the scroll and before the release, this is the frame column the stroke has got to.
  // It may lie up to 4 columns left of the last visible one.
  const int reached = f.wnd->Tools().CurrentPoint().x;
  EXPECT_GT(reached, f.wnd->ScreenToImage(ZPoint{f.Port()->width() - 1, 0}).x - 5);
  QTest::mouseRelease(f.Port(), Qt::LeftButton, {}, QPoint(f.Port()->width() + 30, start.y()));
  EXPECT_EQ(f.Pixel(reached, 10), 4) << "the stroke went on to the scrolled point";
  // A pixel between the start and the point reached shows that the stroke has no gap there.
  EXPECT_EQ(f.Pixel(30, 10), 4);
  EXPECT_FALSE(f.wnd->Tools().IsDragging());
}

// At the frame's edge auto-scroll runs to the end of the range, which can take a small frame
// out of sight; the stroke must still follow the pointer, not jump across the frame.
TEST(ImageEditWnd, StrokeStaysPutWhenAutoScrollTookTheFrameOutOfSight) {
  Fixture f({1000, 1000}, {100, 100, 110, 110}, {300, 200});
  f.wnd->SetForeground(4);
  ASSERT_EQ(f.wnd->ScrollPosition(), (ZPoint{0, 0}));
  QTest::mousePress(f.Port(), Qt::LeftButton, {}, f.At({2, 5}));
  QTest::mouseMove(f.Port(), QPoint(f.At({2, 5}).x() + 60, f.At({2, 5}).y()));  // right of the frame
  ASSERT_GT(f.wnd->ScrollPosition().x, 500) << "scrolled to the end of the range";
  ASSERT_TRUE(f.wnd->GetFrameWindowRect().Intersected(f.wnd->GetImageRect()).IsEmpty());
  // Taken after the scroll, so that it is where the stroke's row lies now. The column is of no use
  // any more, as the frame has left the view.
  const int row = f.At({2, 5}).y();
  QTest::mouseMove(f.Port(), QPoint(150, row));  // level with the stroke, still right of the frame
  QTest::mouseMove(f.Port(), QPoint(160, row));
  QTest::mouseRelease(f.Port(), Qt::LeftButton, {}, QPoint(160, row));
  // All 100 pixels are compared: row 5 is painted from x = 2 to the right edge, 8 pixels in all. A
  // stroke that jumped across the frame would also mark pixels left of x = 2 or in another row.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(f.Pixel(x, y), (y == 5 && x >= 2) ? 4 : 1) << x << "," << y;
}

TEST(ImageEditWnd, RemapAndCursor) {
  Fixture f({40, 30}, {0, 0, 40, 30}, {300, 200}, 3);
  platform::CPalette same;
  same.CreatePalette(
      std::vector<platform::PALETTEENTRY>(std::begin(imageuitest::kColors), std::end(imageuitest::kColors)));
  // The same six colours leave nothing to move, so the result is 0 even though remapping is
  // switched on.
  EXPECT_EQ(f.wnd->RemapToPalette(6, same, 6, f.palette, true), 0);
  // Red becomes white's neighbour: the new palette has no red, so pixels move to the nearest.
  std::vector<platform::PALETTEENTRY> noRed = {{0, 0, 0, 0}, {250, 250, 250, 0}};
  platform::CPalette two;
  two.CreatePalette(noRed);
  // With false as the last argument the result still says that colours would change, but the
  // pixels stay as they are.
  EXPECT_EQ(f.wnd->RemapToPalette(2, two, 6, f.palette, false), 1);
  EXPECT_EQ(f.Pixel(0, 0), 1) << "index 1 is kept when not remapping";

  QTest::mouseMove(f.Port(), f.At({5, 5}));
  EXPECT_NE(f.Port()->cursor().shape(), Qt::ArrowCursor) << "the pen cursor over the frame";
  // The picture is 160 x 120 at zoom 4 and centred in 300 x 200, which leaves margins of 70 and
  // 40, so (2, 2) is off the picture.
  QTest::mouseMove(f.Port(), QPoint(2, 2));
  EXPECT_EQ(f.Port()->cursor().shape(), Qt::ArrowCursor);

  // Each tool's cursor is a drawing of its own with the hot spot on it.
  for (int id : {IDCUR_PICK, IDCUR_ERASER, IDCUR_PEN, IDCUR_SELECT_FILL, IDCUR_FILL}) {
    const QCursor c = image::ToolCursor(id);
    const QImage pic = c.pixmap().toImage();
    ASSERT_FALSE(pic.isNull()) << id;
    int drawn = 0;
    for (int y = 0; y < pic.height(); ++y)
      for (int x = 0; x < pic.width(); ++x) drawn += qAlpha(pic.pixel(x, y)) != 0;
    EXPECT_GT(drawn, 40) << id;
    EXPECT_TRUE(QRect(0, 0, pic.width(), pic.height()).contains(c.hotSpot())) << id;
    if (qEnvironmentVariableIsSet("QUILLET_GRAB_DIR"))
      pic.save(qEnvironmentVariable("QUILLET_GRAB_DIR") + QString("/cursor%1.png").arg(id));
  }
}

TEST(ImageEditWnd, NewDocumentDropsTheOldFrame) {
  Fixture f({40, 30}, {0, 0, 40, 30}, {300, 200}, 3);
  // Taken while the frame is still loaded, because the mapping needs it. The same port position
  // serves for both clicks.
  const QPoint p = f.At({5, 5});
  CAGDoc next;
  f.wnd->SetDocument(&next);  // the main dialog opened another file and shows no frame yet
  EXPECT_EQ(f.wnd->FrameNode(), nullptr);
  QTest::mouseClick(f.Port(), Qt::LeftButton, {}, p);
  // Forces a repaint while no frame is loaded, which has to work as well.
  f.Grab();
  EXPECT_TRUE(f.dialog.commands.empty()) << "the old frame was edited";
  f.wnd->SetDocument(&f.doc);
  // SetDocument alone shows no frame; LoadFrame has to follow before a click can edit again.
  ASSERT_TRUE(f.wnd->LoadFrame(0x41, f.Node(), &f.palette, true));
  QTest::mouseClick(f.Port(), Qt::LeftButton, {}, p);
  EXPECT_EQ(f.dialog.Count(QN_UNDO_CHANGED), 1);
}
