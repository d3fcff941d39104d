/*
 * Checks how wide the dropped list of CFrameCombo becomes: the longest entry plus its edges, plus
 * a scroll bar when the entries do not all fit, and never less than the control. Expected widths
 * are computed from the list's own font and style, so they follow the platform. After adding or
 * removing entries, a test calls UpdateDroppedWidth before it reads DroppedWidth. The last test
 * opens the list in a shown dialog and counts the notifications.
 */
#include "quillet/image/ui/frame_combo.h"
#include "libs/platform/win_types.h"
#include "quillet/resources/quillet_ids.h"
#include "tests/support/recording_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QStyle>
#include <QTest>

using namespace quillet;

namespace {

struct ComboFixture : ::testing::Test {
  void SetUp() override {
    combo.resize(120, 24);
    metrics = std::make_unique<QFontMetrics>(combo.view()->fontMetrics());
  }
  int TextWidth(const QString& text) const { return metrics->horizontalAdvance(text); }
  int ScrollBar() const { return combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo); }

  CFrameCombo combo;
  std::unique_ptr<QFontMetrics> metrics;
};

TEST_F(ComboFixture, LongNameWidensTheDroppedList) {
  const QString name = QStringLiteral("1: a frame name much longer than the control is");
  combo.addItem(QStringLiteral("0: short"));
  combo.addItem(name);
  // The text must be wider than the 120-pixel control, or the control's own width would be the
  // answer.
  ASSERT_GT(TextWidth(name), combo.width());
  combo.UpdateDroppedWidth();
  EXPECT_EQ(combo.DroppedWidth(), TextWidth(name) + 5);  // two 2-pixel edges and one pixel
}

TEST_F(ComboFixture, AScrollingListAddsTheScrollBarWidth) {
  const QString name = QStringLiteral("7: a frame name much longer than the control is");
  // Fills the visible rows exactly, so that the long entry added after the loop is what makes the
  // list scroll.
  for (int i = 0; i < combo.maxVisibleItems(); ++i) combo.addItem(QStringLiteral("%1: f").arg(i));
  combo.addItem(name);
  combo.UpdateDroppedWidth();
  EXPECT_EQ(combo.DroppedWidth(), TextWidth(name) + 5 + ScrollBar());
}

TEST_F(ComboFixture, ShortEntriesNeverMakeTheListNarrowerThanTheControl) {
  combo.addItem(QStringLiteral("1: a"));
  combo.UpdateDroppedWidth();
  EXPECT_EQ(combo.DroppedWidth(), combo.width());
  // Once widened, shorter entries give the control's width back.
  combo.addItem(QStringLiteral("2: a frame name much longer than the control is"));
  combo.UpdateDroppedWidth();
  ASSERT_GT(combo.DroppedWidth(), combo.width());
  // Entry 1 is the long one; the short entry 0 stays behind.
  combo.removeItem(1);
  combo.UpdateDroppedWidth();
  EXPECT_EQ(combo.DroppedWidth(), combo.width());
  // Many short entries: the scroll bar alone does not outgrow the control.
  for (int i = 0; i < 20; ++i) combo.addItem(QString::number(i));
  // The list now holds 21 entries, and a short text plus the scroll bar still fits in 120 pixels,
  // so the control's width wins.
  combo.UpdateDroppedWidth();
  EXPECT_EQ(combo.DroppedWidth(), combo.width());
}

TEST(FrameCombo, DroppingDownWidensAndAChoiceIsReportedToTheDialog) {
  const dialogs::DialogTemplate host{
      102, "Host", 200, 80, false, {{IDC_FRAME_LIST, dialogs::ControlKind::DropList, nullptr, 5, 5, 60, 12}}};
  testcontrols::RecordingDialog dialog(host);
  auto* combo = new CFrameCombo;
  dialog.AttachControl(IDC_FRAME_LIST, combo);
  combo->addItem(QStringLiteral("1: Frame 1"));
  combo->addItem(QStringLiteral("2: a frame name much longer than the control is"));
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  combo->showPopup();
  EXPECT_EQ(combo->view()->minimumWidth(), combo->RequiredDropWidth());
  EXPECT_GE(combo->view()->window()->width(), combo->RequiredDropWidth());
  combo->hidePopup();

  combo->setFocus();
  // The first entry became current when it was added to the empty combo, so one Down goes from 0
  // to 1. The list is closed by now, yet both notifications are due, once each.
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(dialog.CountOf(IDC_FRAME_LIST, win::CBN_SELENDOK), 1);
  EXPECT_EQ(dialog.CountOf(IDC_FRAME_LIST, win::CBN_SELCHANGE), 1);
}

}  // namespace
