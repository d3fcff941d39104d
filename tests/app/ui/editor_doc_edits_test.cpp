// File Properties and Crop from the editor's buttons: the change, its undo and redo, and what
// Save As writes, read back with giflib.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/common/ui/picture_button_base.h"
#include "libs/platform/win_types.h"
#include "quillet/app/ui/properties_dlg.h"
#include "quillet/document/ag_doc.h"
#include "quillet/document/property_snapshot.h"
#include "quillet/image/ui/crop_dlg.h"
#include "quillet/image/ui/crop_view.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/resources/quillet_ids.h"
#include "tests/app/ui/editor_window_test.h"
#include "tests/document/doc_support.h"
#include "tests/support/shown.h"

#include <QComboBox>
#include <QTest>

using namespace quillet;

namespace {
// Drives the editor window through its own buttons and checks a property change or a crop at three
// levels: the live document, the undo and redo steps, and the bytes of a saved GIF. A test first
// queues its answers in a ScriptedModal, then clicks the button; the queued callback works the
// dialog while that click is still being handled. The fixture's window and document are shared by
// the helpers and the test body, so later checks build on the state earlier clicks left.
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

class EditorDocEditsTest : public EditorWindowTest {
 protected:
  // The tests rely on these values: "walk" becomes part of the cropped frame's name, and 60 x 40
  // leaves room to move and enlarge the crop rectangle.
  bool WriteFixture(const QString& path) override { return WriteEditorFixture(path, "walk", 60, 40); }

  int Check(int id) { return m_dialog.Item<common::CPictureButtonBase>(id)->GetCheck(); }
  // The dialog the script was handed is centred over the editor.
  void ExpectCentred(const QWidget& dialog) {
    const QPoint d = dialog.frameGeometry().center() - m_dialog.frameGeometry().center();
    EXPECT_LE(std::abs(d.x()), 2);  // whole pixels: the halves of odd sizes round
    EXPECT_LE(std::abs(d.y()), 2);
  }
  // Queues the file name before clicking, since the file dialog is answered during the click.
  // Returns the full path in the test's folder, ready for reading back.
  QString SaveAs(const char* name) {
    const QString path = m_dir.filePath(name);
    testsupport::ScriptedModal modal;
    modal.ExpectFile(path);
    ClickButton(ID_SAVE_AS);
    return path;
  }
  // Joins values from the header and the current frame in one copy, so a single comparison covers
  // the loop count as well as the delay and removal.
  document::FrameProperties Current() {
    return document::GetPropertySnapshot(*m_dialog.Document()->GetHeader(), *m_dialog.CurrentFrame());
  }
};

TEST_F(EditorDocEditsTest, PropertiesChangeUndoRedoAndSave) {
  const document::FrameProperties before = Current();
  {
    testsupport::ScriptedModal modal;
    modal.ExpectDialog([this](QWidget& w) {
      // A cast to a reference throws std::bad_cast if the button brought up another kind of
      // dialog, so the wrong dialog cannot pass unnoticed.
      auto& dlg = dynamic_cast<CPropertiesDlg&>(w);
      ExpectCentred(dlg);
      dlg.m_ready = false;  // typed values go in without the pause (checked in the dialog's tests)
      dlg.CheckItem(IDC_PROP_INFINITE, false);
      dlg.Notify(IDC_PROP_INFINITE, win::BN_CLICKED);
      dlg.SetItemText(IDC_PROP_LOOP_COUNT, "3");
      dlg.SetItemText(IDC_PROP_DELAY, "40");
      dlg.Item<QComboBox>(IDC_PROP_REMOVAL)->setCurrentIndex(2);
      QTest::mouseClick(dlg.GetDlgItem(win::IDOK), Qt::LeftButton);
    });
    ClickButton(ID_FILE_PROPERTIES);
  }
  // Removal 2, delay 40 and loop count 3 are the values entered above; the whole struct is
  // compared, so a change to another property fails too.
  const document::FrameProperties after{2, 0, 0, 40, 0, 3};
  EXPECT_EQ(Current(), after);
  EXPECT_TRUE(m_dialog.Document()->IsModified());
  ASSERT_TRUE(m_dialog.IsItemEnabled(ID_UNDO));
  ClickButton(ID_UNDO);
  EXPECT_EQ(Current(), before);
  ClickButton(ID_REDO);
  EXPECT_EQ(Current(), after);

  doctest::Slurped gif(SaveAs("props.gif"));
  ASSERT_TRUE(gif.gif);
  const auto loop = gif.App("NETSCAPE2.0");
  ASSERT_TRUE(loop);
  // After the sub-block id 01 the loop count is two bytes, low byte first: 03 00 is 3.
  EXPECT_EQ(*loop, QByteArray::fromHex("010300"));
  GraphicsControlBlock gcb;
  ASSERT_EQ(DGifSavedExtensionToGCB(gif.gif, 0, &gcb), GIF_OK);
  EXPECT_EQ(gcb.DelayTime, 40);
  EXPECT_EQ(gcb.DisposalMode, 2);
  // giflib has checked the bytes; the editor's own reader must now give back the same properties.
  CAGDoc reopened;
  ASSERT_TRUE(testsupport::Shown(reopened.OnOpenDocument(m_dir.filePath("props.gif"))));
  EXPECT_EQ(document::GetPropertySnapshot(*reopened.GetHeader(), *reopened.GetFrame(0)), after);
}

// Infinite looping saves loop count 0; OK without a change is still a step.
TEST_F(EditorDocEditsTest, PropertiesInfiniteAndOkWithoutChange) {
  // The order matters: the first pass turns infinite looping on, the second presses OK on that
  // state untouched.
  for (bool infinite : {true, false}) {
    // Cleared in each pass, so that IsModified below can only come from this pass's OK.
    m_dialog.Document()->SetModifiedFlag(false);
    const int top = m_dialog.ImageWindow()->UndoList().Top();
    testsupport::ScriptedModal modal;
    modal.ExpectDialog([infinite](QWidget& w) {
      auto& dlg = dynamic_cast<CPropertiesDlg&>(w);
      if (infinite) {
        dlg.CheckItem(IDC_PROP_INFINITE, true);
        dlg.Notify(IDC_PROP_INFINITE, win::BN_CLICKED);
        EXPECT_FALSE(dlg.IsItemEnabled(IDC_PROP_LOOP_COUNT));
      }
      dlg.Notify(win::IDOK, win::BN_CLICKED);
    });
    ClickButton(ID_FILE_PROPERTIES);
    EXPECT_TRUE(m_dialog.Document()->IsModified()) << infinite;
    EXPECT_EQ(m_dialog.ImageWindow()->UndoList().Top(), top + 1) << infinite;
  }
  // Written after the second pass, so a count of 0 also shows that the unchanged OK kept infinite
  // looping.
  doctest::Slurped gif(SaveAs("infinite.gif"));
  ASSERT_TRUE(gif.gif);
  EXPECT_EQ(gif.App("NETSCAPE2.0"), QByteArray::fromHex("010000"));
}

TEST_F(EditorDocEditsTest, CropReplacesTheFrameUndoRedoAndSave) {
  // Kept for comparing addresses: undo has to bring back this very node, not an equal copy.
  CGifNode* original = m_dialog.CurrentFrame();
  {
    testsupport::ScriptedModal modal;
    modal.ExpectDialog([this](QWidget& w) {
      auto& dlg = dynamic_cast<CCropDlg&>(w);
      ExpectCentred(dlg);
      EXPECT_EQ(dlg.windowTitle(), "Crop (1X)");
      EXPECT_EQ(dlg.GetItemText(IDC_CROP_FRAME_SIZE), "60x40");
      EXPECT_EQ(dlg.GetItemText(IDC_CROP_RECTANGLE), "(0, 0) - (36x20)");
      QTest::mouseClick(dlg.GetDlgItem(ID_ZOOM_IN), Qt::LeftButton);
      EXPECT_EQ(dlg.windowTitle(), "Crop (2X)");
      QWidget* view = dlg.View();
      // At 2X a key press still counts one image pixel: three Rights move x from 0 to 3, and two
      // Shift+Downs grow the height from 20 to 22 while the corner stays.
      for (int i = 0; i < 3; ++i) QTest::keyClick(view, Qt::Key_Right);
      for (int i = 0; i < 2; ++i) QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
      EXPECT_EQ(dlg.GetItemText(IDC_CROP_RECTANGLE), "(3, 0) - (36x22)");
      QTest::mouseClick(dlg.GetDlgItem(win::IDOK), Qt::LeftButton);
    });
    ClickButton(ID_TOOL_CROP);
  }
  CGifNode* cropped = m_dialog.CurrentFrame();
  ASSERT_NE(cropped, original);
  EXPECT_EQ(cropped->GetFrameRect(), QRect(3, 0, 36, 22));
  EXPECT_EQ(cropped->GetName(), "Crop of walk");
  const QString listed = m_dialog.FrameList()->itemText(0);
  EXPECT_TRUE(listed.endsWith(": Crop of walk")) << listed.toStdString() << ": the list names what a save writes";
  // The fixture fills its first frame with index 0, so the cropped pixels must hold 0 too.
  EXPECT_EQ(cropped->GetPixels()[0], 0);
  // The window's current frame and the document's first frame must be the same node, or edits and
  // saves would part ways.
  EXPECT_EQ(m_dialog.Document()->GetFrame(0), cropped);
  EXPECT_TRUE(m_dialog.Document()->IsModified());
  EXPECT_EQ(m_dialog.CurrentTool(), ID_TOOL_PEN);
  ASSERT_TRUE(m_dialog.IsItemEnabled(ID_UNDO));

  ClickButton(ID_UNDO);
  EXPECT_EQ(m_dialog.CurrentFrame(), original);
  EXPECT_EQ(m_dialog.Document()->GetFrame(0)->GetName(), "walk");
  EXPECT_TRUE(m_dialog.FrameList()->itemText(0).endsWith(": walk"));
  EXPECT_EQ(m_dialog.ImageWindow()->FrameNode(), original);
  ClickButton(ID_REDO);
  // Redo puts back the node made by the crop instead of cropping again.
  EXPECT_EQ(m_dialog.CurrentFrame(), cropped);

  const QString path = SaveAs("cropped.gif");
  doctest::Slurped gif(path);
  ASSERT_TRUE(gif.gif);
  ASSERT_EQ(gif.gif->ImageCount, 3);
  const GifImageDesc& desc = gif.gif->SavedImages[0].ImageDesc;
  // The saved frame keeps its offset of 3, so the cut-out stays where it was on the screen.
  EXPECT_EQ(QRect(desc.Left, desc.Top, desc.Width, desc.Height), QRect(3, 0, 36, 22));
  GraphicsControlBlock gcb;
  ASSERT_EQ(DGifSavedExtensionToGCB(gif.gif, 0, &gcb), GIF_OK);
  EXPECT_EQ(gcb.DelayTime, 10) << "the delay goes with the cropped frame";
  EXPECT_EQ(gcb.DisposalMode, 1);
  EXPECT_EQ(gif.gif->SavedImages[1].ImageDesc.Width, 60) << "other frames untouched";
}

TEST_F(EditorDocEditsTest, CancelledCropChangesNothing) {
  CGifNode* original = m_dialog.CurrentFrame();
  testsupport::ScriptedModal modal;
  modal.ExpectDialog([](QWidget& w) { dynamic_cast<CCropDlg&>(w).Notify(win::IDCANCEL, win::BN_CLICKED); });
  ClickButton(ID_TOOL_CROP);
  EXPECT_EQ(m_dialog.CurrentFrame(), original);
  EXPECT_FALSE(m_dialog.Document()->IsModified());
  // The document is freshly opened, so a disabled Undo shows that the cancelled crop left no step
  // behind.
  EXPECT_FALSE(m_dialog.IsItemEnabled(ID_UNDO));
  EXPECT_EQ(Check(ID_TOOL_PEN), 1) << "the tool's button is down again";
  EXPECT_EQ(Check(ID_TOOL_CROP), 0);
}

}  // namespace
