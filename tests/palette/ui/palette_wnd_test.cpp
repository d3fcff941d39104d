/*
 * Drives the palette window inside a real dialog with simulated mouse clicks and grabbed pictures.
 * SetUp attaches the window to a recording dialog, gives it its style and 256 colors and shows it;
 * the tests then act on the window and read back its selection, the dialog's count of
 * notifications or the painted pixels. Cell rectangles are in client coordinates, so a point goes
 * through ToWidget before it is clicked or looked up in a picture.
 */
#include "quillet/palette/ui/palette_wnd.h"
#include "libs/imaging/cpalette.h"
#include "quillet/resources/quillet_ids.h"
#include "tests/support/recording_dialog.h"

#include <gtest/gtest.h>

#include <QTest>
#include <vector>

using namespace quillet;

namespace {

// The palette window's place in the editor's main dialog.
const dialogs::DialogTemplate kHost{
    102, "Host", 348, 302, false, {{IDC_PALETTE, dialogs::ControlKind::Custom, nullptr, 44, 200, 207, 77}}};

// Red equals the index, so no two of up to 256 entries share a color and a cell painted with the
// wrong entry is noticed.
platform::CPalette MakePalette(int count) {
  std::vector<platform::PALETTEENTRY> entries(count);
  for (int i = 0; i < count; ++i) entries[i] = {uint8_t(i), uint8_t(255 - i), uint8_t((i * 37) & 255), 0};
  platform::CPalette palette;
  palette.CreatePalette(entries);
  return palette;
}

// Must follow the same formula as MakePalette. Entry 10 is 10, 245, 114, since 370 & 255 = 114.
QRgb EntryRgb(int i) { return qRgb(i, 255 - i, (i * 37) & 255); }

class PaletteWnd : public ::testing::Test {
 protected:
  // Runs before each test. If the window is not exposed in time, the failed ASSERT makes
  // GoogleTest skip the test body.
  void SetUp() override {
    m_wnd = new CPaletteWnd;
    m_dialog.AttachControl(IDC_PALETTE, m_wnd);
    m_wnd->SetStyle(CPaletteWnd::kMultiSelStyle);
    m_wnd->SetPalette(256, &m_palette, false);
    m_dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_dialog));
  }
  // The widget position of a client point; cells are in client coordinates.
  static QPoint ToWidget(QPoint client) { return client + QPoint(CPaletteWnd::kClientEdge, CPaletteWnd::kClientEdge); }
  QPoint CellCentre(int i) const { return ToWidget(m_wnd->GetCellRect(i).center()); }
  // A total since the dialog was made, not since the last step, so tests compare it with a running
  // sum.
  int Notifications() const { return m_dialog.CountOf(IDC_PALETTE, QN_PALETTE_SEL_CHANGED); }
  std::vector<int> Selection() const {
    std::vector<int> items(256);
    items.resize(m_wnd->GetSelItems(256, items.data()));
    return items;
  }

  // The window is given this palette's address. Members are destroyed in reverse order, so
  // declaring it before the dialog keeps it alive until the dialog is gone.
  platform::CPalette m_palette = MakePalette(256);
  testcontrols::RecordingDialog m_dialog{kHost};
  CPaletteWnd* m_wnd = nullptr;
};

TEST_F(PaletteWnd, TemplateSizeGivesTheClientAreaTheGridIsLaidOutIn) {
  EXPECT_EQ(m_wnd->ClientSize(), QSize(306, 121));
  EXPECT_EQ(m_wnd->Layout().Columns(), 26);
  EXPECT_EQ(m_wnd->Layout().Rows(), 10);
  EXPECT_EQ(m_wnd->GetCellRect(0), QRect(10, 5, 11, 11));
  EXPECT_EQ(Notifications(), 0) << "nothing was selected before SetPalette";
}

TEST_F(PaletteWnd, MouseClicksSelectAndNotifyTheDialog) {
  struct {
    int entry;  // -1: the outer ring of cell 0
    Qt::MouseButton button;
    Qt::KeyboardModifiers keys;
    std::vector<int> selection;
    // Whether this step alone must send a notification.
    bool notifies;
  } const steps[] = {
      {3, Qt::LeftButton, Qt::ControlModifier, {3}, true},
      {7, Qt::LeftButton, Qt::ControlModifier, {3, 7}, true},
      {5, Qt::LeftButton, Qt::ControlModifier, {3, 5, 7}, true},
      {5, Qt::LeftButton, Qt::ControlModifier, {3, 7}, true},
      {9, Qt::LeftButton, Qt::ShiftModifier, {3, 4, 5, 6, 7, 8, 9}, true},  // from anchor 3
      {-1, Qt::LeftButton, Qt::ControlModifier, {3, 4, 5, 6, 7, 8, 9}, false},
      {-1, Qt::LeftButton, Qt::ShiftModifier, {3, 4, 5, 6, 7, 8, 9}, false},
      {12, Qt::RightButton, Qt::NoModifier, {3, 4, 5, 6, 7, 8, 9}, false},
      {-1, Qt::LeftButton, Qt::NoModifier, {}, true},
      {-1, Qt::LeftButton, Qt::NoModifier, {}, false},  // nothing left to clear
      {200, Qt::LeftButton, Qt::NoModifier, {200}, true},
      {200, Qt::LeftButton, Qt::NoModifier, {}, true},
  };
  int expected = 0;
  // The steps share one window and build on each other, so their order matters. Taking off 5 makes
  // 3 the anchor, from which the later shift click on 9 selects 3..9.
  for (const auto& s : steps) {
    const QPoint at = s.entry >= 0 ? CellCentre(s.entry) : ToWidget(m_wnd->GetCellRect(0).topLeft());
    QTest::mouseClick(m_wnd, s.button, s.keys, at);
    // Adds 1 or 0, so a missing as well as a surplus notification shows at the step that caused
    // it.
    expected += s.notifies;
    EXPECT_EQ(Selection(), s.selection) << "after entry " << s.entry;
    EXPECT_EQ(Notifications(), expected) << "after entry " << s.entry;
  }
}

TEST_F(PaletteWnd, SetPaletteNotifiesWhenASelectionExistedSetCurSelNever) {
  EXPECT_EQ(m_wnd->SetCurSel(4), 1);
  EXPECT_EQ(m_wnd->SetCurSel(200), 1);
  EXPECT_EQ(Notifications(), 0);
  // The new count drops 200 and keeps 4. One notification is due because something was selected
  // before the call.
  m_wnd->SetPalette(100, &m_palette, true);
  EXPECT_EQ(Selection(), std::vector<int>{4});
  EXPECT_EQ(Notifications(), 1);
  m_wnd->SetPalette(2, &m_palette, true);  // no mark survives: still reported
  EXPECT_EQ(Selection(), std::vector<int>{});
  EXPECT_EQ(Notifications(), 2);
  // Nothing is selected by now, so the total stays at 2.
  m_wnd->SetPalette(256, &m_palette, false);
  EXPECT_EQ(Notifications(), 2);
}

TEST_F(PaletteWnd, IgnoresClicksWithoutEntriesOrWhenDisabled) {
  m_wnd->SetPalette(0, &m_palette, false);
  // The centre of cell 0 in the 256-entry grid, written out because a window without entries has
  // no cell rectangle to ask for.
  QTest::mouseClick(m_wnd, Qt::LeftButton, {}, ToWidget(QPoint(15, 10)));
  m_wnd->SetPalette(256, nullptr, false);
  QTest::mouseClick(m_wnd, Qt::LeftButton, {}, ToWidget(QPoint(15, 10)));
  EXPECT_EQ(m_wnd->GetSelCount(), 0);
  // Entries and palette are put back first, so that only the disabled state can be what stops the
  // next click.
  m_wnd->SetPalette(256, &m_palette, false);
  m_wnd->setEnabled(false);
  QTest::mouseClick(m_wnd, Qt::LeftButton, {}, CellCentre(0));
  EXPECT_EQ(m_wnd->GetSelCount(), 0);
  EXPECT_EQ(Notifications(), 0);
}

TEST_F(PaletteWnd, PaintsEachCellWithItsColorAndTheSelectionRings) {
  // 5 and 6 are neighbours, which checks that each draws its own full ring; 30 lies in the second
  // row.
  m_wnd->SetCurSel(5);
  m_wnd->SetCurSel(6);
  m_wnd->SetCurSel(30);
  const QImage shot = m_wnd->grab().toImage();
  // Saves the picture for viewing when the variable is set; the checks below do not depend on it.
  if (qEnvironmentVariableIsSet("QUILLET_GRAB_DIR"))
    shot.save(qEnvironmentVariable("QUILLET_GRAB_DIR") + QStringLiteral("/palette_wnd.png"));
  // Masks off the alpha byte so that only the color is compared. Widget coordinates serve directly
  // as image pixels, which holds at a device pixel ratio of 1.
  auto at = [&](QPoint client) { return shot.pixel(ToWidget(client)) & 0xFFFFFF; };
  const QRgb red = 0xFF0000, white = 0xFFFFFF, black = 0x000000;
  const QRgb face = m_wnd->palette().color(QPalette::Button).rgb() & 0xFFFFFF;

  for (int i = 0; i < 256; ++i) {
    const QRect c = m_wnd->GetCellRect(i);
    ASSERT_EQ(at(c.center()), EntryRgb(i) & 0xFFFFFF) << "colour of entry " << i;
    // From the edge inward a cell has the outer ring, the 3-D ring and then the color, which for
    // 11 pixels leaves 7 x 7.
    ASSERT_EQ(at(c.topLeft() + QPoint(2, 2)), EntryRgb(i) & 0xFFFFFF) << "colour starts inside two rings, " << i;
    const bool selected = i == 5 || i == 6 || i == 30;
    // The middle of the top edge, away from the corners where the sides of a ring meet.
    const QPoint mid(c.left() + 5, c.top());
    // Outer ring: red when selected, the background otherwise.
    ASSERT_EQ(at(mid), selected ? red : face) << i;
    ASSERT_EQ(at(QPoint(c.left(), c.top() + 5)), selected ? red : face) << i;
    // 3-D ring: raised (light top-left) when selected, sunken otherwise.
    ASSERT_EQ(at(mid + QPoint(0, 1)), selected ? white : black) << i;
    // QRect::bottom() is the last row inside the cell, so one less is the 3-D ring; right() works
    // the same way.
    ASSERT_EQ(at(QPoint(c.left() + 5, c.bottom() - 1)), selected ? black : white) << i;
    ASSERT_EQ(at(QPoint(c.right() - 1, c.top() + 5)), selected ? black : white) << i;
  }
  // Between the grid and the client edge lies the button face.
  EXPECT_EQ(at(QPoint(3, 2)), face);
}

TEST_F(PaletteWnd, DrawsNoCellsBeforeItsStyleIsSet) {
  CPaletteWnd fresh;
  fresh.resize(310, 125);
  // The reverse of the order in SetUp: the palette comes first, and setting the style afterwards
  // must be enough to make the cells appear.
  fresh.SetPalette(256, &m_palette, false);
  const QImage before = fresh.grab().toImage();
  const QPoint centre = ToWidget(QPoint(15, 10));  // cell 0 once laid out
  EXPECT_NE(before.pixel(centre) & 0xFFFFFF, EntryRgb(0) & 0xFFFFFF);
  fresh.SetStyle(CPaletteWnd::kMultiSelStyle);
  EXPECT_EQ(fresh.grab().toImage().pixel(centre) & 0xFFFFFF, EntryRgb(0) & 0xFFFFFF);
}

TEST_F(PaletteWnd, ShowsThePaletteCrosshair) {
  EXPECT_EQ(m_wnd->cursor().hotSpot(), QPoint(8, 8));
  // A cursor with a standard shape has no pixmap, so this shows that an image was loaded.
  EXPECT_FALSE(m_wnd->cursor().pixmap().isNull());
}

}  // namespace
