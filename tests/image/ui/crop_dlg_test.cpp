/*
 * Checks the crop dialog from the outside: mouse and key events go to its real view, and the
 * results are read from the texts the dialog shows. Test points are image pixels, which At turns
 * into viewport positions at the current zoom, so the same gestures and expected numbers serve at
 * 1X, 4X and 1/2X. Each test gets a fresh document and dialog; loops that change the rectangle
 * call SetImage on each pass to get the starting rectangle back.
 */
#include "quillet/image/ui/crop_dlg.h"
#include "libs/platform/win_types.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/crop_view.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

using namespace quillet;

namespace {

testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// A 60 x 60 frame of index 1 with a black-and-white global palette, in the Crop dialog.
class CropDlgTest : public ::testing::Test {
 protected:
  // A failed ASSERT here makes GoogleTest skip the test body, so no test runs on a half-built
  // dialog. The 3600 pixels are 60 x 60.
  void SetUp() override {
    platform::PALETTEENTRY colors[2] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    ASSERT_TRUE(m_doc.AddHeader(60, 60, 2, 0, colors));
    ASSERT_TRUE(
        m_doc.AddImage({.width = 60, .height = 60, .pixels = std::vector<uint8_t>(3600, 1), .nameOrPath = "f"}));
    m_dlg = std::make_unique<CCropDlg>(&m_doc, m_doc.GetFrame(0), nullptr);
    ASSERT_TRUE(m_dlg->Create());
  }
  CCropView* View() { return m_dlg->View(); }
  QPoint At(ZPoint image) {
    const ZPoint w = View()->ImageToScreen(image);
    return {w.x, w.y};
  }
  // The event is delivered before sendEvent returns, so a read-out can be checked on the next
  // line. The buttons held tell a drag, which passes the left button, from a plain move or a
  // release, which pass none.
  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(type, at, View()->viewport()->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(View()->viewport(), &e);
  }
  void Drag(ZPoint from, ZPoint to) {
    Mouse(QEvent::MouseButtonPress, At(from), Qt::LeftButton);
    Mouse(QEvent::MouseMove, At(to), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, At(to), Qt::NoButton);
  }
  QString Rectangle() { return m_dlg->GetItemText(IDC_CROP_RECTANGLE); }

  CAGDoc m_doc;
  std::unique_ptr<CCropDlg> m_dlg;
};

// The same mouse and key inputs through the real view at zoom 1, 4 and 1/2.
TEST_F(CropDlgTest, MouseAndKeysAtEveryZoom) {
  const struct {
    int zoomButton;  // 0: none
    int presses;
    const char* title;
  } zooms[] = {{0, 0, "Crop (1X)"}, {ID_ZOOM_IN, 3, "Crop (4X)"}, {ID_ZOOM_OUT, 1, "Crop (1/2X)"}};
  for (const auto& z : zooms) {
    SCOPED_TRACE(z.title);
    // The dialog keeps its zoom from one pass to the next, so each pass first goes back to 1X.
    // From there three presses in lead to 4X, and one press out gives 1/2X.
    m_dlg->Notify(ID_ACTUAL_SIZE, win::BN_CLICKED);
    for (int i = 0; i < z.presses; ++i) QTest::mouseClick(m_dlg->GetDlgItem(z.zoomButton), Qt::LeftButton);
    EXPECT_EQ(m_dlg->windowTitle(), z.title);
    View()->SetImage(0x41, 0, m_doc.GetFrame(0)->GetPixels(), 60, 60, nullptr);
    EXPECT_EQ(Rectangle(), "(0, 0) - (36x36)");
    // Half the height, 36 / 2 = 18, puts the press on the handle; moving 14 to the right turns the
    // width of 36 into 50.
    Drag({36, 18}, {50, 18});  // right middle handle
    EXPECT_EQ(Rectangle(), "(0, 0) - (50x36)");
    Drag({50, 18}, {-20, 18});  // past the left edge: the right edge stops one pixel right of it
    EXPECT_EQ(Rectangle(), "(0, 0) - (1x36)");
    // No move is needed: a press and release leave an 8x8 rectangle centred on the point, since 40
    // - 4 = 36.
    Mouse(QEvent::MouseButtonPress, At({40, 40}), Qt::LeftButton);  // outside: a new rectangle
    Mouse(QEvent::MouseButtonRelease, At({40, 40}), Qt::NoButton);
    EXPECT_EQ(Rectangle(), "(36, 36) - (8x8)");
    // Shift moves the bottom-right corner and widens 8 to 9; the plain arrow after it shifts the
    // rectangle and keeps that width.
    QTest::keyClick(View(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Rectangle(), "(36, 36) - (9x8)");
    QTest::keyClick(View(), Qt::Key_Left);
    EXPECT_EQ(Rectangle(), "(35, 36) - (9x8)");
    Mouse(QEvent::MouseMove, At({10, 12}), Qt::NoButton);
    EXPECT_EQ(m_dlg->GetItemText(IDC_CROP_POINTER), "(10, 12)");
  }
}

// An arrow moves the rectangle; with Shift or Ctrl it moves the bottom-right corner instead.
TEST_F(CropDlgTest, ArrowKeysMoveTheRectangleAndWithShiftOrCtrlResizeIt) {
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* expected;  // from (0, 0) - (36x36), as a new image starts
  } cases[] = {
      {Qt::Key_Right, Qt::NoModifier, "(1, 0) - (36x36)"},      {Qt::Key_Down, Qt::NoModifier, "(0, 1) - (36x36)"},
      {Qt::Key_Right, Qt::ShiftModifier, "(0, 0) - (37x36)"},   {Qt::Key_Left, Qt::ShiftModifier, "(0, 0) - (35x36)"},
      {Qt::Key_Right, Qt::ControlModifier, "(0, 0) - (37x36)"}, {Qt::Key_Up, Qt::ControlModifier, "(0, 0) - (36x35)"},
      {Qt::Key_Down, Qt::ControlModifier, "(0, 0) - (36x37)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    View()->SetImage(0x41, 0, m_doc.GetFrame(0)->GetPixels(), 60, 60, nullptr);
    ASSERT_EQ(Rectangle(), "(0, 0) - (36x36)");
    QTest::keyClick(View(), c.key, c.modifiers);
    EXPECT_EQ(Rectangle(), c.expected);
  }
}

// The read-outs hold their texts on one line, also for a large rectangle far from the corner.
TEST_F(CropDlgTest, ReadOutsHoldTheirTextsOnOneLine) {
  for (const int id : {IDC_CROP_RECTANGLE, IDC_CROP_POINTER, IDC_CROP_FRAME_SIZE}) {
    m_dlg->SetItemText(id, QStringLiteral("(100, 100) - (1000x1000)"));
    const QWidget* label = m_dlg->GetDlgItem(id);
    // The text is measured in the label's own font, so the check follows whatever font the
    // platform gives.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(m_dlg->GetItemText(id)), label->width()) << id;
  }
}

TEST_F(CropDlgTest, OpensOnTheFrameAndOkHandsBackTheRectangle) {
  EXPECT_EQ(m_dlg->GetItemText(IDC_CROP_FRAME_SIZE), "60x60");
  EXPECT_EQ(m_dlg->GetItemText(IDC_CROP_POINTER), "(0, 0)");
  EXPECT_TRUE(m_dlg->IsItemEnabled(win::IDOK));
  EXPECT_EQ(m_dlg->GetDlgItem(ID_ZOOM_IN)->toolTip(), "Zoom In");
  // Moving the rectangle one pixel down first makes the result differ from the starting one, so a
  // dialog that handed back its initial rectangle would fail.
  QTest::keyClick(View(), Qt::Key_Down);
  m_dlg->Notify(win::IDOK, win::BN_CLICKED);
  EXPECT_EQ(m_dlg->result(), win::IDOK);
  EXPECT_EQ(m_dlg->Result(), QRect(0, 1, 36, 36));
}

}  // namespace
