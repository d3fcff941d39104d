/*
 * Drives the frame properties dialog without a user: a header and a frame with known values fill
 * it, the tests then set texts and checks on its items by id and read back what it shows. Clicks
 * are delivered by calling Notify, as setting an item's state alone is not relied on to run the
 * handler. The last test ends the dialog with OK and compares the values it hands out.
 */
#include "libs/platform/ui/spin_control.h"
#include "libs/platform/win_types.h"
#include "quillet/document/gif_hdr.h"
#include "quillet/document/gif_node.h"
#include "quillet/document/ui/properties_dlg.h"
#include "quillet/resources/string_table.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

namespace {

testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// A 40 x 30 screen, background index 2 (green); a 10 x 8 frame at (3, 4), delay 25, disposal 3.
class PropertiesDlgTest : public ::testing::Test {
 protected:
  // Fill comes before Create, so the dialog opens with these values. The 80 pixels are the 10 x 8
  // frame.
  void SetUp() override {
    platform::PALETTEENTRY colours[4] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {0, 200, 0, 0}, {0, 0, 255, 0}};
    ASSERT_TRUE(m_header.Init(40, 30, 4, 2, colours));
    int loops = 12;
    m_header.SetLoopCount(loops);
    ASSERT_TRUE(m_frame.MakeImage(10, 8, std::vector<uint8_t>(80), 3, 4, false, -1, 25, 3, false, "f", false));
    m_dlg.Fill(m_header, m_frame);
    ASSERT_TRUE(m_dlg.Create());
  }
  // A test that pressed OK has already ended the dialog, so only one still open is cancelled.
  void TearDown() override {
    if (m_dlg.isVisible()) m_dlg.EndDialog(win::IDCANCEL);
  }
  QComboBox* Removal() { return m_dlg.Item<QComboBox>(CPropertiesDlg::kIdRemoval); }

  CGifHdr m_header;
  CGifNode m_frame;
  CPropertiesDlg m_dlg;
};

TEST_F(PropertiesDlgTest, OpensWithTheDocumentsValues) {
  const struct {
    int id;
    const char* text;
  } shown[] = {{40116, "40"}, {40117, "30"}, {40107, "10"}, {40109, "8"}, {1010, "3"},
               {1011, "4"},   {1012, "2"},   {40124, "25"}, {40020, "12"}};
  for (const auto& s : shown) EXPECT_EQ(m_dlg.GetItemText(s.id), QString::fromUtf8(s.text)) << s.id;
  ASSERT_EQ(Removal()->count(), 4);
  const char* texts[] = {"Web browser decides", "Do not remove", "To background color", "To previous state"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Removal()->itemText(i), texts[i]);
    // The item data is the GIF disposal number itself, equal to the position in the list.
    EXPECT_EQ(Removal()->itemData(i).toInt(), i);
  }
  EXPECT_EQ(Removal()->currentIndex(), 3);
  EXPECT_FALSE(m_dlg.IsItemChecked(40019));
  EXPECT_TRUE(m_dlg.IsItemEnabled(40020));
  // Five characters hold 65535 but also 65536 to 99999, so the length limit does not replace the
  // range check.
  for (int id : {40020, 40124}) EXPECT_EQ(m_dlg.Item<QLineEdit>(id)->maxLength(), 5);
  EXPECT_EQ(m_dlg.m_backgroundColour.peGreen, 200);
  EXPECT_EQ(m_dlg.GetDlgItem(40019)->toolTip(), "Loop for ever");
  // The swatch is painted in the background colour.
  const QImage grab = m_dlg.grab().toImage();
  const QRect swatch = m_dlg.GetDlgItem(CPropertiesDlg::kIdSwatch)->geometry();
  // The item's geometry is in its parent's coordinates, which match the grabbed picture of the
  // dialog.
  EXPECT_EQ(grab.pixelColor(swatch.center()), QColor(0, 200, 0));
}

TEST_F(PropertiesDlgTest, InfiniteDisablesTheLoopCount) {
  m_dlg.GetDlgItem(40019)->setProperty("checked", true);
  m_dlg.Notify(40019, win::BN_CLICKED);
  EXPECT_FALSE(m_dlg.IsItemEnabled(40020));
  m_dlg.GetDlgItem(40019)->setProperty("checked", false);
  m_dlg.Notify(40019, win::BN_CLICKED);
  EXPECT_TRUE(m_dlg.IsItemEnabled(40020));
}

// After a second's pause the edits are checked: too big becomes 65535, not a number the value
// the dialog opened with.
TEST_F(PropertiesDlgTest, EditsAreCheckedAfterThePause) {
  const struct {
    int id;
    const char* typed;
    const char* after;
  } cases[] = {{40020, "65536", "65535"}, {40124, "abc", "25"}};
  for (const auto& c : cases) {
    m_dlg.SetItemText(c.id, QString::fromUtf8(c.typed));
    EXPECT_EQ(m_dlg.GetItemText(c.id), QString::fromUtf8(c.after)) << c.typed;
  }
}

TEST_F(PropertiesDlgTest, OkTakesTheChoicesCancelNothing) {
  m_dlg.m_ready = false;  // the texts below are checked at OK without the pause
  m_dlg.SetItemText(40124, "70000");
  m_dlg.SetItemText(40020, "7");
  Removal()->setCurrentIndex(0);
  m_dlg.CheckItem(40019, true);
  m_dlg.Notify(win::IDOK, win::BN_CLICKED);
  EXPECT_EQ(m_dlg.result(), win::IDOK);
  // The delay typed as 70000 is cut to 65535, the position (3, 4) is untouched, and the loop count
  // 7 is kept even though looping for ever is chosen.
  EXPECT_EQ(m_dlg.Chosen(), (FrameProperties{0, 3, 4, 65535, 1, 7})) << "Web browser decides is disposal 0";
}

}  // namespace
