// The editing tools as a user reaches them: the main window's buttons, swatches and palette
// window, and mouse events on the picture.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/common/ui/picture_button_base.h"
#include "libs/platform/system.h"
#include "libs/platform/win_types.h"
#include "libs/settings/settings_store.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/edit_tools.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/palette/ui/color_wnd.h"
#include "quillet/palette/ui/index_swatch.h"
#include "quillet/palette/ui/palette_wnd.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/app/ui/editor_window_test.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace quillet;

namespace {
// Built at namespace scope, so the strings hook is handed over before any test body runs.
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// The fixture's frames: item 0 all index 0, no transparency; item 1 all index 1 with
// transparent index 2; item 2 all index 2 with a local palette. Foreground 0, background 3.
class EditorToolsTest : public EditorWindowTest {
 protected:
  // A fatal assertion only leaves the function it stands in, so the base call is wrapped. Without
  // that the clicks below would go on in a window that was never created or has no file.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EditorWindowTest::SetUp());
    // Each click adds one to the zoom, so seven take it from 1 to 8.
    for (int i = 0; i < 7; ++i) ClickButton(ID_ZOOM_IN);  // zoom 8: pixels easy to hit
    ASSERT_EQ(Image()->Zoom(), 8);
  }

  // Steps forward only: an item before the current one ends the loop at once and fails the
  // assertion. The item has to exist, as the loop stops only when the list reaches it. Showing
  // another frame also puts the pen back, so choose a tool after this call.
  void ShowItem(int item) {
    while (m_dialog.FrameList()->currentIndex() < item) ClickButton(ID_NEXT_FRAME);
    ASSERT_EQ(m_dialog.FrameList()->currentIndex(), item);
  }
  // The window point in the middle of frame pixel (x, y).
  QPoint At(int x, int y) {
    // ImageToScreen gives the pixel's top left corner, and half the zoom (4 at zoom 8) moves the
    // point to its middle. It takes picture coordinates, which equal frame pixels only while the
    // frame sits at the picture's origin.
    const ZPoint p = Image()->ImageToScreen(ZPoint{x, y});
    return QPoint(p.x + Image()->Zoom() / 2, p.y + Image()->Zoom() / 2);
  }
  // Presses at the first point, moves to each point in turn, the first included, and releases at
  // the last. The list must not be empty. Nothing is sent for the pixels between two points, so a
  // tool that draws lines has to join them itself.
  void Drag(Qt::MouseButton button, std::initializer_list<QPoint> framePoints) {
    const QPoint first = At(framePoints.begin()->x(), framePoints.begin()->y());
    QTest::mousePress(Image()->viewport(), button, {}, first);
    QPoint last = first;
    for (const QPoint& p : framePoints) {
      last = At(p.x(), p.y());
      QTest::mouseMove(Image()->viewport(), last);
    }
    QTest::mouseRelease(Image()->viewport(), button, {}, last);
  }
  // With one point the drag becomes a press, a move on the spot and a release.
  void Click(int x, int y, Qt::MouseButton button = Qt::LeftButton) { Drag(button, {QPoint(x, y)}); }
  // The row length 8 is the fixture frames' width: (4, 2) is byte 2 * 8 + 4 = 20. A frame of
  // another width would need its own row length here. The frame is looked up on each call, so the
  // result follows the frame on show.
  uint8_t Pixel(int x, int y) { return m_dialog.CurrentFrame()->GetPixels()[y * 8 + x]; }
  // Compared before and after an action, to tell how many steps that action recorded.
  int Steps() const { return m_dialog.ImageWindow()->UndoList().Top(); }
};

// Cases two and three hit the same pixel, which goes from 1 to 2 and then to 0. Each expected
// value differs from what the pixel held before, so a click that does nothing cannot pass. The
// cases must stay in rising item order, because ShowItem cannot go back.
TEST_F(EditorToolsTest, EraserTakesTheTransparentIndexWhenTheFrameHasOne) {
  struct Case {
    int item;
    Qt::MouseButton button;
    int expected;
    const char* what;
  } cases[] = {{0, Qt::LeftButton, 3, "no transparency: the background index"},
               {1, Qt::LeftButton, 2, "the frame's transparent index"},
               {1, Qt::RightButton, 0, "right button: the foreground index"}};
  ClickButton(ID_TOOL_ERASER);
  ASSERT_EQ(m_dialog.CurrentTool(), ID_TOOL_ERASER);
  for (const Case& c : cases) {
    ShowItem(c.item);
    // In the first and third case the frame does not change, so this click lands on a tool already
    // chosen and must leave it chosen.
    ClickButton(ID_TOOL_ERASER);  // showing a frame returns to the pen
    Click(4, 2, c.button);
    EXPECT_EQ(Pixel(4, 2), c.expected) << c.what;
    // Each fixture frame is filled with its own item number, so the item doubles as the value of
    // an untouched pixel.
    EXPECT_EQ(Pixel(5, 2), c.item) << c.what << ": only the pixel under the pointer";
  }
}

TEST_F(EditorToolsTest, FillAndSelectFillThroughTheWindow) {
  ShowItem(1);                                         // all index 1
  // Only the two ends are sent; the rows between them are filled by the pen's line.
  Drag(Qt::LeftButton, {QPoint(3, 0), QPoint(3, 5)});  // pen: a wall of index 0 at x = 3
  ASSERT_EQ(Pixel(3, 4), 0);
  // Index 3 occurs nowhere in the frame yet, so filled pixels stand apart from both the wall and
  // the 1s around it.
  ClickButton(ID_SWAP_COLORS);  // swap: foreground 3, background 0
  ASSERT_EQ(m_dialog.Foreground(), 3);

  ClickButton(ID_TOOL_FILL);
  ASSERT_FALSE(m_dialog.GetDlgItem(IDC_SIMILARITY)->isHidden());
  for (int id : {ID_TOOL_ERASER, ID_TOOL_PEN, ID_TOOL_SELECT_FILL, ID_TOOL_FILL})
    EXPECT_EQ(m_dialog.Item<common::CPictureButtonBase>(id)->GetCheck(), id == ID_TOOL_FILL ? 1 : 0) << id;
  // At 0 the white wall stops the fill. At 255 white and black count as alike, as the EditorFill
  // test below shows, and the fill could pass through it.
  m_dialog.Item<QLineEdit>(IDC_SIMILARITY)->setText("0");
  // Read after the pen stroke, so the wall's own step is not counted as the fill's.
  const int before = Steps();
  Click(1, 2);
  for (int y = 0; y < 6; ++y) {
    EXPECT_EQ(Pixel(0, y), 3) << "left of the wall, row " << y;
    EXPECT_EQ(Pixel(3, y), 0) << "the wall, row " << y;
    EXPECT_EQ(Pixel(6, y), 1) << "beyond the wall, row " << y;
  }
  EXPECT_EQ(Steps(), before + 1);
  Click(0, 0);  // already the fill index: nothing, no step
  EXPECT_EQ(Steps(), before + 1);
  // Besides taking the fill back, this leaves a step to redo, which the check after the select and
  // fill drag relies on.
  ClickButton(ID_UNDO);
  EXPECT_EQ(Pixel(0, 3), 1) << "undone";
  EXPECT_EQ(Pixel(3, 3), 0) << "the pen stroke stays";

  ClickButton(ID_TOOL_SELECT_FILL);
  EXPECT_TRUE(m_dialog.GetDlgItem(IDC_SIMILARITY)->isHidden());
  // The rectangle runs from the first point to the last, whose column and row are left out: (4, 1)
  // to (7, 3) covers columns 4 to 6 and rows 1 and 2. The middle point only changes its size on
  // the way.
  Drag(Qt::LeftButton, {QPoint(4, 1), QPoint(6, 2), QPoint(7, 3)});
  for (int y = 0; y < 6; ++y)
    for (int x = 4; x < 8; ++x)
      EXPECT_EQ(Pixel(x, y), (x < 7 && y >= 1 && y < 3) ? 3 : 1) << "select & fill 3 x 2 at " << x << "," << y;
  EXPECT_FALSE(m_dialog.IsItemEnabled(ID_REDO)) << "the new step cut the redo";
  ClickButton(ID_UNDO);
  EXPECT_EQ(Pixel(5, 2), 1);
  ClickButton(ID_REDO);
  EXPECT_EQ(Pixel(5, 2), 3);
}

// The fill reaches as far as the stored similarity says from the start, before anyone has
// typed into the box.
TEST(EditorFill, UsesTheStoredSimilarityFromTheStart) {
  QTemporaryDir dir;
  UseFreshEditorSettings(dir.path());
  base::Settings().SetSimilarity(255);  // white and black are alike at 255
  const QString file = dir.filePath("anim.gif");
  ASSERT_TRUE(WriteEditorFixture(file));
  {
    // The inner block destroys the dialog before the settings it uses are dropped.
    CEditorDlg dialog;
    ASSERT_TRUE(dialog.Create());
    ASSERT_TRUE(dialog.ShowFile(file));
    EXPECT_EQ(dialog.GetItemText(IDC_SIMILARITY), "255");
    dialog.Notify(ID_NEXT_FRAME, win::BN_CLICKED);  // frame 2: all index 1 (black)
    CGifNode* frame = dialog.CurrentFrame();
    // Written straight into the frame's pixels, past the tools, so no undo step is recorded.
    frame->GetPixels()[3] = 0;                       // one white pixel in the top row
    dialog.Notify(ID_SWAP_COLORS, win::BN_CLICKED);  // foreground 3
    dialog.Notify(ID_TOOL_FILL, win::BN_CLICKED);
    CImageEditWnd* image = dialog.ImageWindow();
    // The zoom is still 1 here, so the pixel's corner is the pixel itself and needs no half-pixel
    // shift.
    const ZPoint at = image->ImageToScreen(ZPoint{0, 5});
    QTest::mouseClick(image->viewport(), Qt::LeftButton, {}, QPoint(at.x, at.y));
    EXPECT_EQ(frame->GetPixels()[5 * 8], 3);
    // Pixel 3 of the top row held another index than the clicked one, so only the similarity can
    // have let the fill take it.
    EXPECT_EQ(frame->GetPixels()[3], 3) << "the white pixel is within 255 of black";
  }
  DropEditorSettings();
}

TEST(EditorResize, GrowingTheWindowGivesThePictureRoomAndDropsItsBars) {
  QTemporaryDir dir;
  UseFreshEditorSettings(dir.path());
  const QString file = dir.filePath("wide.gif");
  ASSERT_TRUE(WriteEditorFixture(file, "wide", 200, 110));
  {
    CEditorDlg dialog;
    ASSERT_TRUE(dialog.Create());
    ASSERT_TRUE(dialog.ShowFile(file));
    CImageEditWnd* image = dialog.ImageWindow();
    dialog.Notify(ID_ZOOM_IN, win::BN_CLICKED);  // 400 x 220: wider than the picture window
    ASSERT_TRUE(image->horizontalScrollBar()->isVisible());
    // The added room has to hold 400 x 220 in the picture window, or the bars would rightly stay.
    dialog.resize(dialog.size() + QSize(120, 60));
    EXPECT_FALSE(image->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(image->verticalScrollBar()->isVisible());
    const PixelBox shown = image->GetImageRect();
    EXPECT_EQ(shown.Width(), 400);
    // Whole-number division, matching the window's own rounding: a viewport 461 wide puts the left
    // edge at 30.
    EXPECT_EQ(shown.left, (image->viewport()->width() - 400) / 2) << "centred in the grown window";
    dialog.resize(dialog.MinimumTrackSize());
    EXPECT_TRUE(image->horizontalScrollBar()->isVisible()) << "smaller again: the bar is back";
  }
  DropEditorSettings();
}

TEST_F(EditorToolsTest, PickingFromThePictureFillsTheSwatchBeingPicked) {
  ShowItem(1);  // all index 1; foreground 0, background 3, transparent 2
  // The three swatches start at 0, 3 and 2, all different from the picture's index 1, so each pick
  // makes a visible change.
  for (int id : {IDC_FOREGROUND_SWATCH, IDC_BACKGROUND_SWATCH, IDC_TRANSPARENT_SWATCH}) {
    CIndexSwatch* swatch = m_dialog.Swatch(id);
    const int before = swatch->GetIndex();
    ASSERT_NE(before, 1);
    QTest::mouseClick(swatch, Qt::LeftButton);
    ASSERT_TRUE(swatch->IsPressed()) << id;
    EXPECT_EQ(Image()->Tool(), ID_TOOL_PICK) << id;
    EXPECT_FALSE(m_dialog.IsItemEnabled(ID_UNDO)) << id;
    // Starts at a value no entry has, so a call that writes nothing cannot match the swatch's
    // index.
    int selected = -1;
    ASSERT_EQ(m_dialog.PaletteWindow()->GetSelItems(1, &selected), 1) << id;
    EXPECT_EQ(selected, before) << id << ": the swatch's index is selected";

    Click(5, 4);
    EXPECT_EQ(swatch->GetIndex(), 1) << id;
    EXPECT_EQ(Pixel(5, 4), 1) << id << ": picking never paints";
    ASSERT_EQ(m_dialog.PaletteWindow()->GetSelItems(1, &selected), 1) << id;
    EXPECT_EQ(selected, 1) << id;
    EXPECT_EQ(m_dialog.GetItemText(IDC_RED), "0") << id << ": entry 1 is black";

    // A swatch stays pressed after a pick, so it takes a second click to end picking.
    QTest::mouseClick(swatch, Qt::LeftButton);  // released: back to the pen
    EXPECT_FALSE(swatch->IsPressed()) << id;
    EXPECT_EQ(Image()->Tool(), ID_TOOL_PEN) << id;
    EXPECT_EQ(m_dialog.CurrentTool(), ID_TOOL_PEN) << id;
  }
  EXPECT_EQ(m_dialog.Foreground(), 1);
  EXPECT_EQ(Image()->Foreground(), 1);
  EXPECT_EQ(m_dialog.Background(), 1);
  EXPECT_EQ(m_dialog.CurrentFrame()->GetTransparentIndex(), 1);
  EXPECT_EQ(m_dialog.GetItemText(IDC_TRANSPARENT_INDEX), "1");

  // The transparent pick is a step of its own.
  ASSERT_TRUE(m_dialog.IsItemEnabled(ID_UNDO));
  // One undo has to put back three places that show the index: the frame, the text box and the
  // swatch.
  ClickButton(ID_UNDO);
  EXPECT_EQ(m_dialog.CurrentFrame()->GetTransparentIndex(), 2);
  EXPECT_EQ(m_dialog.GetItemText(IDC_TRANSPARENT_INDEX), "2");
  EXPECT_EQ(m_dialog.Swatch(IDC_TRANSPARENT_SWATCH)->GetIndex(), 2);
  ClickButton(ID_REDO);
  EXPECT_EQ(m_dialog.CurrentFrame()->GetTransparentIndex(), 1);
  EXPECT_EQ(m_dialog.Swatch(IDC_TRANSPARENT_SWATCH)->GetIndex(), 1);
  ClickButton(ID_TOOL_ERASER);
  // The frame is all index 1, so an eraser still holding the old index 2 would show.
  Drag(Qt::LeftButton, {QPoint(0, 0), QPoint(2, 0)});  // the eraser follows the index the redo put back
  EXPECT_EQ(Pixel(0, 0), 1);
  ClickButton(ID_UNDO);
  // Two undos are enough to get past the eraser stroke and back to the index before the pick.
  ClickButton(ID_UNDO);
  EXPECT_EQ(m_dialog.CurrentFrame()->GetTransparentIndex(), 2);
  ClickButton(ID_TOOL_ERASER);
  Drag(Qt::LeftButton, {QPoint(0, 0), QPoint(2, 0)});
  // Pixel 1 lies between the two points of the drag, so this also checks that the eraser joins
  // them.
  EXPECT_EQ(Pixel(1, 0), 2) << "and the one the undo put back";
}

TEST_F(EditorToolsTest, OneSelectedPaletteEntryShowsItsColor) {
  CPaletteWnd* palette = m_dialog.PaletteWindow();
  // Cell rectangles are measured inside the palette's border, mouse positions from the widget's
  // corner, so each click adds the border's width.
  const QPoint edge(CPaletteWnd::kClientEdge, CPaletteWnd::kClientEdge);
  auto* color = m_dialog.Item<CColorWnd1>(IDC_COLOR_SWATCH);
  ASSERT_NE(color, nullptr);
  QTest::mouseClick(palette, Qt::LeftButton, {}, palette->GetCellRect(2).center() + edge);  // red
  ASSERT_EQ(palette->GetSelCount(), 1);
  EXPECT_EQ(m_dialog.GetItemText(IDC_RED), "255");
  EXPECT_EQ(m_dialog.GetItemText(IDC_GREEN), "0");
  EXPECT_EQ(m_dialog.GetItemText(IDC_BLUE), "0");
  EXPECT_EQ(color->GetColor(), platform::RGB(255, 0, 0));
  EXPECT_TRUE(color->isEnabled());
  // A click without Ctrl replaces the selection, so entry 2 drops out of it.
  QTest::mouseClick(palette, Qt::LeftButton, {}, palette->GetCellRect(3).center() + edge);  // blue alone
  EXPECT_EQ(m_dialog.GetItemText(IDC_RED), "0");
  EXPECT_EQ(m_dialog.GetItemText(IDC_BLUE), "255");
  EXPECT_EQ(color->GetColor(), platform::RGB(0, 0, 255));
  // Ctrl adds entry 2 to entry 3 instead of replacing it.
  QTest::mouseClick(palette, Qt::LeftButton, Qt::ControlModifier, palette->GetCellRect(2).center() + edge);
  ASSERT_EQ(palette->GetSelCount(), 2);
  EXPECT_FALSE(color->isEnabled()) << "two entries: no single colour to show";
  EXPECT_FALSE(m_dialog.IsItemEnabled(IDC_RED));
}

TEST_F(EditorToolsTest, ZoomButtonsAndKeysStopAtTheLimitsAndKeepTheTitle) {
  // The counter is not the window's own, so the test starts from its present value. Each ++beeps
  // below expects exactly one more beep and moves the mark on for the next check.
  int beeps = platform::BeepCount();
  EXPECT_EQ(m_dialog.windowTitle(), "Quillet - (8X)");
  ClickButton(ID_ZOOM_IN);
  EXPECT_EQ(platform::BeepCount(), ++beeps);
  EXPECT_EQ(m_dialog.windowTitle(), "Quillet - (8X)");
  ClickButton(ID_ACTUAL_SIZE);
  EXPECT_EQ(m_dialog.windowTitle(), "Quillet - (1X)");
  ClickButton(ID_ZOOM_OUT);  // 8 x 6 at 1/2 would be 4 x 3
  EXPECT_EQ(platform::BeepCount(), ++beeps);
  EXPECT_EQ(Image()->Zoom(), 1);
  m_dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));  // the keys are the window's shortcuts
  // Two presses take the zoom from 1 to 3, and the minus below brings it to 2.
  QTest::keyClick(&m_dialog, Qt::Key_Plus);
  QTest::keyClick(&m_dialog, Qt::Key_Plus);
  EXPECT_EQ(m_dialog.windowTitle(), "Quillet - (3X)");
  QTest::keyClick(&m_dialog, Qt::Key_Minus);
  EXPECT_EQ(m_dialog.windowTitle(), "Quillet - (2X)");
}

}  // namespace
