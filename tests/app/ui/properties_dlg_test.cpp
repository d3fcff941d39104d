/*
 * Checks the properties dialog on values held in a GIF header and one frame, with no main window
 * or file involved. Each test gets a dialog already filled and open, then reads its controls or
 * edits them and sends the notifications a user's click would cause. Edited numbers are checked in
 * two ways, after a pause while typing and at OK, and the tests cover both. The accepted values
 * are read back as one FrameProperties, and the last test looks only at the layout.
 */
#include "quillet/app/ui/properties_dlg.h"
#include "libs/dialogs/ui/spin_control.h"
#include "libs/platform/win_types.h"
#include "quillet/document/gif_hdr.h"
#include "quillet/document/gif_node.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace quillet;

namespace {

testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// A 40 x 30 screen, background index 2 (green); a 10 x 8 frame at (3, 4), delay 25, disposal 3.
class PropertiesDlgTest : public ::testing::Test {
 protected:
  // The header and the frame are completed first, then handed to Fill, and only then is the dialog
  // created, so its controls open with these values.
  void SetUp() override {
    // The members run red, green, blue, flags, so entry 2 is the green that the swatch test looks
    // for.
    platform::PALETTEENTRY colors[4] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 200, 0, 0}, {0, 0, 255, 0}};
    ASSERT_TRUE(m_header.Init(40, 30, 4, 2, colors));
    int loops = 12;
    m_header.SetLoopCount(loops);
    // The pixel count must match the size: 10 x 8 is 80, all index 0.
    ASSERT_TRUE(m_frame.MakeImage({.width = 10,
                                   .height = 8,
                                   .pixels = std::vector<uint8_t>(80),
                                   .left = 3,
                                   .top = 4,
                                   .delay = 25,
                                   .disposal = 3,
                                   .nameOrPath = "f"}));
    m_dlg.Fill(m_header, m_frame);
    ASSERT_TRUE(m_dlg.Create());
  }
  // The OK test has closed the dialog by now; the others leave it open, and it is cancelled here.
  void TearDown() override {
    if (m_dlg.isVisible()) m_dlg.EndDialog(win::IDCANCEL);
  }
  QComboBox* Removal() { return m_dlg.Item<QComboBox>(IDC_PROP_REMOVAL); }

  CGifHdr m_header;
  CGifNode m_frame;
  CPropertiesDlg m_dlg;
};

TEST_F(PropertiesDlgTest, OpensWithTheDocumentsValues) {
  const struct {
    int id;
    const char* text;
  } shown[] = {{IDC_PROP_SCREEN_WIDTH, "40"},    {IDC_PROP_SCREEN_HEIGHT, "30"}, {IDC_PROP_FRAME_WIDTH, "10"},
               {IDC_PROP_FRAME_HEIGHT, "8"},     {IDC_PROP_LEFT, "3"},           {IDC_PROP_TOP, "4"},
               {IDC_PROP_BACKGROUND_INDEX, "2"}, {IDC_PROP_DELAY, "25"},         {IDC_PROP_LOOP_COUNT, "12"}};
  for (const auto& s : shown) EXPECT_EQ(m_dlg.GetItemText(s.id), QString::fromUtf8(s.text)) << s.id;
  ASSERT_EQ(Removal()->count(), 4);
  const char* texts[] = {"Web browser decides", "Do not remove", "To background color", "To previous state"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Removal()->itemText(i), texts[i]);
    // Each row carries its disposal number as data, equal to its position, so the frame's disposal
    // 3 selects the last row.
    EXPECT_EQ(Removal()->itemData(i).toInt(), i);
  }
  EXPECT_EQ(Removal()->currentIndex(), 3);
  EXPECT_FALSE(m_dlg.IsItemChecked(IDC_PROP_INFINITE));
  EXPECT_TRUE(m_dlg.IsItemEnabled(IDC_PROP_LOOP_COUNT));
  // Five digits are enough for 65535 but also admit 99999, so the length limit does not replace
  // the range check.
  for (int id : {IDC_PROP_LOOP_COUNT, IDC_PROP_DELAY}) EXPECT_EQ(m_dlg.Item<QLineEdit>(id)->maxLength(), 5);
  EXPECT_EQ(m_dlg.m_backgroundColor.peGreen, 200);
  EXPECT_EQ(m_dlg.GetDlgItem(IDC_PROP_INFINITE)->toolTip(), "Loop for ever");
  // The swatch is painted in the background colour.
  const QImage grab = m_dlg.grab().toImage();
  // The geometry is relative to the swatch's parent, so it fits the grabbed picture only while the
  // dialog itself is that parent and one image pixel stands for one widget pixel.
  const QRect swatch = m_dlg.GetDlgItem(IDC_PROP_BACKGROUND_SWATCH)->geometry();
  EXPECT_EQ(grab.pixelColor(swatch.center()), QColor(0, 200, 0));
}

TEST_F(PropertiesDlgTest, InfiniteDisablesTheLoopCount) {
  // Setting the property changes the state without being a click, so the notification is sent by
  // hand.
  m_dlg.GetDlgItem(IDC_PROP_INFINITE)->setProperty("checked", true);
  m_dlg.Notify(IDC_PROP_INFINITE, win::BN_CLICKED);
  EXPECT_FALSE(m_dlg.IsItemEnabled(IDC_PROP_LOOP_COUNT));
  m_dlg.GetDlgItem(IDC_PROP_INFINITE)->setProperty("checked", false);
  m_dlg.Notify(IDC_PROP_INFINITE, win::BN_CLICKED);
  EXPECT_TRUE(m_dlg.IsItemEnabled(IDC_PROP_LOOP_COUNT));
}

// After a second's pause the edits are checked: too big becomes 65535, not a number the value
// the dialog opened with.
TEST_F(PropertiesDlgTest, EditsAreCheckedAfterThePause) {
  // 65536 is the smallest number over the limit, and 25 is the delay the fixture opened the dialog
  // with.
  const struct {
    int id;
    const char* typed;
    const char* after;
  } cases[] = {{IDC_PROP_LOOP_COUNT, "65536", "65535"}, {IDC_PROP_DELAY, "abc", "25"}};
  for (const auto& c : cases) {
    // The text stays as typed for a second while the dialog goes on answering, then is put right.
    QString seenMeanwhile;
    // Fires inside the SetItemText call below, which keeps handling events during its pause. The
    // lambda refers to locals of this loop round, so it has to run before the round ends.
    QTimer::singleShot(300, &m_dlg, [&] { seenMeanwhile = m_dlg.GetItemText(c.id); });
    QElapsedTimer clock;
    clock.start();
    m_dlg.SetItemText(c.id, QString::fromUtf8(c.typed));
    // SetItemText returns only after the pause, so the time it took can be measured here. The 50
    // ms allow for timers that fire a little early.
    EXPECT_GE(clock.elapsed(), CPropertiesDlg::kValidatePauseMs - 50) << c.typed;
    EXPECT_EQ(seenMeanwhile, QString::fromUtf8(c.typed));
    EXPECT_EQ(m_dlg.GetItemText(c.id), QString::fromUtf8(c.after)) << c.typed;
  }
}

TEST_F(PropertiesDlgTest, OkTakesTheChoicesCancelNothing) {
  m_dlg.m_ready = false;  // the texts below are checked at OK without the pause
  // Over the limit, so OK has to turn it into 65535.
  m_dlg.SetItemText(IDC_PROP_DELAY, "70000");
  m_dlg.SetItemText(IDC_PROP_LOOP_COUNT, "7");
  Removal()->setCurrentIndex(0);
  m_dlg.CheckItem(IDC_PROP_INFINITE, true);
  m_dlg.Notify(win::IDOK, win::BN_CLICKED);
  EXPECT_EQ(m_dlg.result(), win::IDOK);
  // Left 3 and top 4 were never edited and come through as opened. The loop count 7 is kept
  // although looping for ever is ticked.
  EXPECT_EQ(m_dlg.Chosen(), (document::FrameProperties{0, 3, 4, 65535, 1, 7})) << "Web browser decides is disposal 0";
}

}  // namespace

namespace {

// The labels of a group start at one edge, the longest too (a label too wide for its room
// would be moved off that edge to fit).
TEST_F(PropertiesDlgTest, TheLabelsOfEachGroupLineUp) {
  // Matches the whole text, the & of a shortcut included. A missing label is reported with
  // ADD_FAILURE because a fatal assertion cannot be used in a function that returns a value. Each
  // x is relative to the label's parent, so compared labels need the same one.
  auto labelLeft = [this](const QString& text) {
    for (const QLabel* label : m_dlg.findChildren<QLabel*>())
      if (label->text() == text) return label->x();
    ADD_FAILURE() << "no label " << text.toStdString();
    return -1;
  };
  const std::vector<std::vector<QString>> groups = {
      {"Logical screen:", "Background color:", "Looping:"},
      {"Dimension:", "Del&ay:", "Rem&oval method:"},
  };
  // The first label of a group sets the edge for the rest, so the groups may start at different
  // edges.
  for (const auto& group : groups)
    for (const QString& text : group) EXPECT_EQ(labelLeft(text), labelLeft(group.front())) << text.toStdString();
}

}  // namespace
