// The main window's own undo steps (properties, transparency, crop) stepped back and forth
// with its Undo and Redo buttons.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/platform/win_types.h"
#include "libs/settings/settings_store.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/edit_tools.h"
#include "quillet/image/frame_properties.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/palette/ui/index_swatch.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/app/ui/editor_window_test.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

using namespace quillet;

namespace {
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

class EditorUndoTest : public EditorWindowTest {};

// What the crop command does once it has its dialog: the document gets a smaller node in the
// place of the current one, the window shows it, and the replaced node goes to the undo list.
TEST_F(EditorUndoTest, CropStepSwapsTheFrameNodesBackAndForth) {
  ClickButton(ID_NEXT_FRAME);  // frame 2: 8 x 6 of index 1
  CGifNode* original = m_dialog.CurrentFrame();
  auto cropped = std::make_unique<CGifNode>();
  ASSERT_TRUE(cropped->MakeImage({.width = 3,
                                  .height = 2,
                                  .pixels = std::vector<uint8_t>(6, 3),
                                  .left = 2,
                                  .top = 1,
                                  .transparent = 2,
                                  .delay = 10,
                                  .disposal = 1,
                                  .nameOrPath = "cropped"}));
  CGifNode* croppedNode = cropped.get();
  std::unique_ptr<CGifNode> replaced = image::SwapDocumentNode(*m_dialog.Document(), original, std::move(cropped));
  ASSERT_EQ(replaced.get(), original);
  m_dialog.ShowNodeAtCurrent(croppedNode);
  ASSERT_TRUE(Image()->RecordStep(std::move(replaced)));
  EXPECT_TRUE(m_dialog.IsItemEnabled(ID_UNDO)) << "the undo notification reached the window";
  m_dialog.Document()->SetModifiedFlag(false);

  ClickButton(ID_PREVIOUS_FRAME);  // frame 1 is shown when the crop is undone
  ClickButton(ID_UNDO);
  EXPECT_EQ(m_dialog.FrameList()->currentIndex(), 1);
  EXPECT_EQ(m_dialog.CurrentFrame(), original);
  EXPECT_EQ(m_dialog.Document()->GetFrame(1), original);
  EXPECT_EQ(Image()->FrameNode(), original);
  EXPECT_EQ(Image()->GetFrameWindowRect(), Image()->ImageToScreen(PixelBox{0, 0, 8, 6}));
  EXPECT_TRUE(m_dialog.Document()->IsModified());
  ASSERT_NE(Image()->UndoList().CropNode(0), nullptr);
  EXPECT_EQ(Image()->UndoList().CropNode(0), croppedNode) << "the record holds the cropped node now";

  ClickButton(ID_REDO);
  EXPECT_EQ(m_dialog.CurrentFrame(), croppedNode);
  EXPECT_EQ(m_dialog.Document()->GetFrame(1), croppedNode);
  EXPECT_EQ(Image()->GetFrameWindowRect(), Image()->ImageToScreen(PixelBox{2, 1, 5, 3}));

  // Tools on the cropped frame stay inside its 3 x 2 pixels.
  ClickButton(ID_UNDO);
  ClickButton(ID_REDO);
  const ZPoint at = Image()->ImageToScreen(ZPoint{4, 2});
  QTest::mouseClick(Image()->viewport(), Qt::LeftButton, {}, QPoint(at.x, at.y));
  EXPECT_EQ(croppedNode->GetPixels()[1 * 3 + 2], m_dialog.Foreground());
  ClickButton(ID_UNDO);  // the pen
  ClickButton(ID_UNDO);  // the crop
  EXPECT_EQ(m_dialog.CurrentFrame(), original);
  EXPECT_EQ(original->GetPixels()[0], 1);
}

TEST_F(EditorUndoTest, PropertiesAndTransparencyStepsSwapWithTheCurrentValues) {
  ClickButton(ID_NEXT_FRAME);  // frame 2: delay 10, disposal 1, transparent index 2
  CGifNode* frame = m_dialog.CurrentFrame();
  // As the File Properties dialog will do: the values before it opened, then the change.
  const document::FrameProperties before = m_dialog.ReadFrameProperties();
  document::FrameProperties after = before;
  after.delay = 77;
  after.disposal = 2;
  after.loopCount = 5;
  m_dialog.ApplyFrameProperties(after);
  ASSERT_TRUE(Image()->RecordStep(image::PropertiesStep{before}));
  // As the Transparent check box will do: switched off, the step keeps "on with 2".
  m_dialog.SetTransparency(false, 0);
  ASSERT_TRUE(Image()->RecordStep(image::TransparencyStep{true, 2}));
  ASSERT_FALSE(m_dialog.IsItemChecked(IDC_TRANSPARENT));

  ClickButton(ID_UNDO);
  EXPECT_EQ(frame->GetTransparentIndex(), 2);
  EXPECT_TRUE(m_dialog.IsItemChecked(IDC_TRANSPARENT));
  EXPECT_EQ(m_dialog.GetItemText(IDC_TRANSPARENT_INDEX), "2");
  EXPECT_EQ(m_dialog.Swatch(IDC_TRANSPARENT_SWATCH)->GetIndex(), 2);
  ClickButton(ID_UNDO);
  EXPECT_EQ(m_dialog.ReadFrameProperties(), before);
  EXPECT_FALSE(m_dialog.IsItemEnabled(ID_UNDO));

  ClickButton(ID_REDO);
  EXPECT_EQ(m_dialog.ReadFrameProperties(), after) << "the values set in the dialog";
  ClickButton(ID_REDO);
  EXPECT_EQ(frame->GetTransparentIndex(), -1);
  EXPECT_FALSE(m_dialog.IsItemChecked(IDC_TRANSPARENT));
  EXPECT_FALSE(m_dialog.IsItemEnabled(IDC_TRANSPARENT_INDEX));
  EXPECT_FALSE(m_dialog.IsItemEnabled(ID_REDO));

  // The eraser follows: transparency off paints the background index.
  ClickButton(ID_TOOL_ERASER);
  const ZPoint at = Image()->ImageToScreen(ZPoint{1, 1});
  QTest::mouseClick(Image()->viewport(), Qt::LeftButton, {}, QPoint(at.x, at.y));
  EXPECT_EQ(frame->GetPixels()[1 * 8 + 1], m_dialog.Background());
}

}  // namespace
